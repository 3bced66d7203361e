#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/result.h"
#include "store/slot_board.h"
#include "store/slot_file.h"
#include "window/accessible_names.h"
#include "window/desktop_key.h"
#include "window/key_commands.h"
#include "window/keyboard_walk.h"
#include "window/layout.h"
#include "window/main_window.h"
#include "window/outside_change_ui.h"
#include "window/row_roles.h"
#include "window/slot_preview.h"
#include "window/win32/accessible_annotations.h"
#include "window/win32/control_ids.h"
#include "window/win32/control_keys.h"
#include "window/win32/desktop_hotkey.h"
#include "window/win32/focus_preview.h"
#include "window/win32/folder_watch.h"
#include "window/win32/gdi_object.h"
#include "window/win32/ole_drag_drop.h"
#include "window/win32/owned_window.h"
#include "window/win32/owner_drawn_button.h"
#include "window/win32/single_instance.h"
#include "window/win32/tray_menu.h"
#include "window/win32/tray_record.h"
#include "window/window_ui.h"

namespace harumo::win32 {

// The program's window with the Windows API: builds the controls, hands their events to
// MainWindow and carries out its requests.
class Form1 final : public WindowUi,
                    public OutsideChangeUi,
                    public DeferredCloseRole,
                    private ControlKeysOwner,
                    private RowMenuUi,
                    private SlotEditorUi,
                    private RowFocusUi,
                    private DragDropUi,
                    private DropOwner,
                    private TrayHoverUi,
                    private DesktopKeyUi {
public:
    Form1(HINSTANCE instance, SlotFile file);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;
    ~Form1();

    // Builds the window and its controls, runs the load sequence, then shows the window.
    Result start(int showCommand);
    // How later starts on the same slot file find this window; given before start().
    void answerLaterStarts(LaterStarts laterStarts) { laterStarts_ = std::move(laterStarts); }
    // Who hears when a close begins and when it is called off.
    void tellClosingTo(ClosingNotice& notice) { window_.setClosingNotice(notice); }
    // Why the window stopped early, once the message loop has ended.
    const Result& outcome() const { return outcome_; }

    void runDeferredClose(CloseOrigin origin) override { onCloseRequest(origin); }
    std::optional<ClipboardRead> finishClipboardReadNow() override;

    void showRow(SlotIndex n, const RowLook& look) override;
    const RowWording& rowWording() override { return rowWording_; }
    void setTitle(std::string_view title) override;
    void setTopmost(Topmost topmost) override;
    Result putClipboardText(SlotBoard::SharedText text) override;
    ClipboardRead getClipboardText() override;
    void hideWindow() override;
    void showWindow() override;
    void raiseWindow() override;
    TrayIcon showTrayIcon() override;
    void removeTrayIcon() override;
    TrayIcon trayIconDocked() override;
    void startTrayIconCheck(std::chrono::milliseconds delay) override;
    std::optional<WindowPosition> windowPosition() override;
    int windowWidth() override;
    std::vector<ScreenRect> screens() override;
    void moveWindow(WindowPosition position) override;
    void beep() override;
    void runPendingEvents() override;
    LoadFailureChoice askAfterFailedLoad(std::string_view path, std::string_view reason) override;
    SaveFailureChoice askAfterFailedSave(std::string_view path, std::string_view reason,
                                         SaveRetry retry) override;
    std::optional<std::filesystem::path> askOtherSlotFile() override;
    void abandonQuestion() override;
    void raiseQuestion() override;
    void showSaveProblem(std::string_view path, std::string_view reason) override;
    void showHistoryProblem(std::string_view path, std::string_view reason) override;
    void startSaveTimer(std::chrono::milliseconds delay) override;
    void postSaveFinished() override;
    void reportOnConsole(std::string_view message) override;

    void watchFiles(const std::vector<std::filesystem::path>& files) override;
    void startStillTimer(std::chrono::milliseconds delay) override;
    void postOutsideReadFinished() override;
    void showClashNote(const std::vector<SlotIndex>& rows) override;

private:
    // DesktopKeyUi
    KeyGrab grabDesktopKey(const KeyChord& chord) override;
    void setTrayTip(std::string_view tip) override;
    void sayDesktopKeyProblem(DesktopKeyProblem problem, std::string_view key) override;
    KeyboardHolder rememberKeyboardHolder() override;
    void takeKeyboardForChoice(SlotIndex n) override;
    void giveKeyboardBack() override;
    void pasteWhenBack() override;

    // The save timer's identifier and the message that hands a background save's end back to
    // the window's thread.
    static constexpr UINT_PTR SAVE_TIMER_ID = 1;
    static constexpr UINT_PTR TRAY_ICON_CHECK_TIMER_ID = 2;
    static constexpr UINT_PTR TRAY_HOVER_TIMER_ID = 4;
    static constexpr UINT WM_SAVE_FINISHED = WM_APP + 1;
    // Following the slot file: the still timer, a change in its folder, a read's end.
    static constexpr UINT_PTR STILL_TIMER_ID = 3;
    static constexpr UINT WM_SLOT_FILE_TOUCHED = WM_APP + 2;
    static constexpr UINT WM_OUTSIDE_READ_FINISHED = WM_APP + 3;

    struct Row {
        HWND frame1 = nullptr;
        HWND comC = nullptr;
        HWND command1 = nullptr;
        HWND comP = nullptr;
        Colorref color = COLOR_NORMAL;
        // What the buttons show now; they are made with these.
        std::wstring flag = L"C";
        std::wstring label;
        bool pasteEnabled = true;
        // The tooltips of the copy button and of P, line breaks as CR LF.
        std::wstring copyTip;
        std::wstring pasteTip;
        // What a screen reader is told of the row and its buttons.
        RowNames names;
        std::string preview;
    };

    static LRESULT CALLBACK wndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    Result createForm1();
    // What a child control is made as; where it goes is given apart.
    struct ChildControl {
        const wchar_t* windowClass;
        std::wstring_view text;
        DWORD style;
        DWORD exStyle;
        ControlRef id;
    };
    Result makeControls(UINT dpi);  // built, named and given their font
    Result buildControls(UINT dpi);
    HWND createChild(HWND parent, const ChildControl& control, Place twips, UINT dpi);
    void sizeForm1(UINT dpi);
    void afterFirstPicture();
    void startFolderWatches();
    void createTooltips();
    void addTooltip(HWND button);
    static void showCaption(HWND button, std::wstring& shown, std::wstring caption);
    void onButtonMouseMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam) override;
    void nameControls();
    void nameRow(const Row& row);
    void forgetNames();
    void placeControls(UINT dpi);
    void applyFont(UINT dpi);

    void onCommand(WPARAM wParam);
    void onDrawItem(const DRAWITEMSTRUCT& item);
    LRESULT onNotify(NMHDR& header);
    std::wstring tipOfControl(HWND control) const;
    void onSetCursor(HWND underPointer, UINT mouseMessage);
    void onEraseBackground(HDC dc);
    RECT outerRect() const;
    void onDpiChanged(UINT dpi, const RECT& suggested);
    void onTaskbarCreated();
    LRESULT onMouseActivate(LPARAM lParam) const;
    void onActivate(WPARAM wParam);
    void onKeyCommand(HWND from, const KeyCommand& command) override;
    void onButtonFocused(HWND) override { previewFocus(); }
    void previewFocus();
    KeyMode keyMode() const override { return desktopKey_.mode(); }
    void focusByKeyboard(FocusTarget target);
    void focus(FocusTarget target);
    void keepFocusReachable();
    std::optional<FocusTarget> focusTargetOf(HWND control) const override;
    HWND controlAt(FocusTarget target) const;
    void onCloseRequest(CloseOrigin origin, CloseTiming timing = CloseTiming::AfterClipboardWait);

    // The row menu, the editor, the focus of a moved slot, drag and drop.
    void onContextMenu(HWND from, LPARAM position);
    void onDragOut(HWND button) override;
    std::optional<RowMenuChoice> runRowMenu(const RowMenu& menu, MenuPlace place) override;
    std::optional<std::string> editSlotText(SlotIndex n,
                                            const SlotBoard::SharedText& text) override;
    void followRow(SlotIndex from, SlotIndex to) override;
    void dragSlotText(SlotIndex n, SlotBoard::SharedText text) override;
    std::optional<SlotIndex> rowAtScreenPoint(POINT point) const override;
    bool acceptsDrop(SlotIndex n, DropSource source, SlotIndex from) const override;
    void onRowDrop(SlotIndex from, SlotIndex to) override;
    void onTextDrop(SlotIndex n, ClipboardRead dropped) override;
    void onTrayReport(UINT report);
    void onTrayMenu();
    void startTrayHoverTimer(std::chrono::milliseconds delay) override;
    void finish();
    void stopOnError(std::string_view what);

    HINSTANCE instance_;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;                      // the title bar's and the tray's
    std::atomic<HWND> saveFinishedTarget_{nullptr};  // read by the thread of a background save
    HWND command2_ = nullptr;
    HWND text2_ = nullptr;
    std::array<Row, SLOT_COUNT> rows_{};
    GdiObject<HFONT> font_;
    GdiObject<HBRUSH> background_;
    FocusCues focusCues_ = FocusCues::Hidden;  // shown once the keyboard has moved the focus
    HWND tooltip_ = nullptr;
    FocusPreview focusPreview_;
    std::wstring tipText_;  // what the tooltip shows now; it reads from here
    UINT taskbarCreated_ = 0;
    LaterStarts laterStarts_;
    RowWording rowWording_;
    AccessibleAnnotations annotations_;
    HWND lastFocus_ = nullptr;  // the control to give the focus back to when activated again
    TrayRecord tray_;
    bool oleStarted_ = false;
    WindowDropTarget dropTarget_;
    Result outcome_ = Result::success();
    KeyboardReturn keyboardReturn_;
    MainWindow window_;  // it talks to the members above through WindowUi
    DesktopKey desktopKey_;
    KeyCommands keyCommands_;
    // Destroyed first: the messages that destroying the window sends still reach every member.
    OwnedWindow form1_;
    // Stopped before the window they post to goes: the slot file's folder, and the history's
    // where it lies elsewhere.
    std::array<FolderWatch, 2> folderWatches_;
    std::vector<std::filesystem::path> watchedFolders_;  // what folderWatches_ watch, or will
    bool firstPictureShown_ = false;
};

}  // namespace harumo::win32
