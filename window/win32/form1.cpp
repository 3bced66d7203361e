#include "window/win32/form1.h"

#include <commctrl.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "store/win32_text.h"
#include "window/key_settings.h"
#include "window/layout.h"
#include "window/win32/control_ids.h"
#include "window/win32/crlf_text.h"
#include "window/win32/dpi.h"
#include "window/win32/mouse_buttons.h"
#include "window/win32/owner_drawn_button.h"
#include "window/win32/phrases.h"
#include "window/win32/resource_ids.h"
#include "window/win32/row_menu_popup.h"
#include "window/win32/slot_editor_window.h"
#include "window/win32/system_failure.h"
#include "window/win32/window_classes.h"

namespace harumo::win32 {

namespace {

constexpr DWORD FORM1_STYLE = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD FORM1_EX_STYLE = WS_EX_TOOLWINDOW;
constexpr DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW;
// Handled once the minimise that WM_SIZE reports is through.
constexpr UINT MINIMIZED_MESSAGE = WM_APP + 0x11;
// Handled once the first picture is on the screen.
constexpr UINT AFTER_FIRST_PICTURE = WM_APP + 0x13;

HICON programIcon(HINSTANCE instance) {
    const HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(HARUMO_ICON_ID));
    return icon != nullptr ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

// The title bar's and the tray's size: 16 pixels at 100 %, 24 at 150 %, which have drawings of
// their own, where a 32-pixel picture shrunk by the system blurs. Shared: the system frees it.
HICON smallProgramIcon(HINSTANCE instance, HICON fallback) {
    const int size = GetSystemMetrics(SM_CXSMICON);
    auto* icon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(HARUMO_ICON_ID), IMAGE_ICON, size, size, LR_SHARED));
    return icon != nullptr ? icon : fallback;
}

// Moves the children of one parent together, unseen until the form draws again.
class SiblingMoves {
public:
    SiblingMoves(std::size_t count, UINT dpi) : dpi_{dpi} { moves_.reserve(count); }
    SiblingMoves(const SiblingMoves&) = delete;
    SiblingMoves& operator=(const SiblingMoves&) = delete;
    ~SiblingMoves() { finish(); }

    void place(HWND control, Place twips) { moves_.push_back({control, scaled(twips, dpi_)}); }

    void finish() {
        constexpr UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS;
        HDWP batch = BeginDeferWindowPos(static_cast<int>(moves_.size()));
        for (const Move& move : moves_) {
            if (batch != nullptr) {
                batch = DeferWindowPos(batch, move.control, nullptr, move.to.left, move.to.top,
                                       move.to.width, move.to.height, flags);
            }
        }
        if (batch == nullptr || EndDeferWindowPos(batch) == FALSE) {
            // A failed batch is dropped whole: each control is moved on its own instead.
            for (const Move& move : moves_) {
                SetWindowPos(move.control, nullptr, move.to.left, move.to.top, move.to.width,
                             move.to.height, flags);
            }
        }
        moves_.clear();
    }

private:
    struct Move {
        HWND control;
        Place to;
    };
    std::vector<Move> moves_;
    UINT dpi_;
};

}  // namespace

Form1::Form1(HINSTANCE instance, SlotFile file)
    : instance_{instance},
      background_{CreateSolidBrush(static_cast<COLORREF>(COLOR_GREEN))},
      rowWording_{namePhrases(), previewPhrases(), tipPhrases()},
      window_{*this, *this, std::move(file), RowRoles{*this, *this, *this, *this}, *this},
      desktopKey_{window_, *this},
      keyCommands_{window_, desktopKey_, [this](FocusTarget to) { focusByKeyboard(to); }} {
    window_.setDeferredCloseRole(*this);
}

Form1::~Form1() {
    dropTarget_.revoke();
    if (oleStarted_) {
        OleUninitialize();
    }
}

Result Form1::start(int showCommand) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    icon_ = programIcon(instance_);
    smallIcon_ = smallProgramIcon(instance_, icon_);
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    if (Result registered = registerWindowClasses(instance_, &Form1::wndProc, icon_); !registered) {
        return registered;
    }
    if (Result created = createForm1(); !created) {
        return created;
    }
    SendMessageW(form1_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    const UINT dpi = dpiOf(form1_);
    sizeForm1(dpi);
    saveFinishedTarget_ = form1_;
    // Before the load: a start made while the user is asked about an unreadable file must find
    // the program that asks, or it would wait and then call it one that does not answer.
    if (!laterStarts_.property.empty()) {
        SetPropW(form1_, laterStarts_.property.c_str(), reinterpret_cast<HANDLE>(1));
    }
    // The load before the controls, which are then made as the board has them (showRow); a
    // large file is read on its own thread meanwhile, which the controls are made beside.
    const bool readAhead = window_.loadReadsAhead();
    if (readAhead) {
        if (Result built = makeControls(dpi); !built) {
            return built;
        }
    }
    window_.onLoad();
    if (window_.closed()) {
        return Result::success();  // ended while asked about an unreadable file
    }
    if (!readAhead) {
        if (Result built = makeControls(dpi); !built) {
            return built;
        }
        // Going topmost in the load activated the window before it had a control to focus.
        if (GetFocus() == form1_) {
            focus(FIRST_FOCUS);
        }
    }
    ShowWindow(form1_, showCommand);
    UpdateWindow(form1_);
    // Once shown: a note about the key stands beside the window.
    desktopKey_.start(keySettingsOf(window_.keysSection()));
    PostMessageW(form1_, AFTER_FIRST_PICTURE, 0, 0);
    return Result::success();
}

// What the first picture need not wait for: nothing can be dropped on the window nor pointed at
// before it is on the screen. After the window has gone topmost, too: Wine drops the window
// manager's "above" state of a window that owns a tooltip before it goes topmost. The watches of
// the files begin here; what another program wrote since the load is looked for once.
void Form1::afterFirstPicture() {
    firstPictureShown_ = true;
    if (!watchedFolders_.empty()) {
        startFolderWatches();
        PostMessageW(form1_, WM_SLOT_FILE_TOUCHED, 0, 0);
    }
    createTooltips();
    focusPreview_.create(form1_, instance_);
    // Drag and drop needs OLE on this thread; the window works without it, drops aside.
    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    if (oleStarted_) {
        static_cast<void>(dropTarget_.registerFor(form1_, *this));
    }
}

Result Form1::createForm1() {
    const std::wstring title = widen(START_TITLE);
    CreateWindowExW(FORM1_EX_STYLE, FORM1_CLASS, title.c_str(), FORM1_STYLE, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_, this);
    if (form1_ == nullptr) {
        return shownSystemFailure(IDS_REASON_NO_WINDOW);
    }
    return Result::success();
}

// Each control is made where it stays: a move afterwards is a round trip to the window system
// for every one of the eighty, which was most of what a start spent before its first picture.
HWND Form1::createChild(HWND parent, const ChildControl& control, Place twips, UINT dpi) {
    const std::wstring caption{control.text};
    const Place at = scaled(twips, dpi);
    return CreateWindowExW(control.exStyle, control.windowClass, caption.c_str(), control.style,
                           at.left, at.top, at.width, at.height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(control.id))),
                           instance_, nullptr);
}

Result Form1::makeControls(UINT dpi) {
    if (Result built = buildControls(dpi); !built) {
        return built;
    }
    nameControls();
    applyFont(dpi);
    return Result::success();
}

Result Form1::buildControls(UINT dpi) {
    command2_ = createChild(
        form1_,
        {L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, {ControlKind::Command2, 0}},
        COMMAND2_PLACE, dpi);
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        Row& row = rows_[static_cast<std::size_t>(n)];
        row.frame1 = createChild(form1_,
                                 {FRAME1_CLASS,
                                  L"Frame1",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  0,
                                  {ControlKind::Frame1, n}},
                                 frame1Place(n), dpi);
        row.comC =
            createChild(row.frame1, {L"BUTTON", row.flag, BUTTON_STYLE, 0, {ControlKind::ComC, n}},
                        COMC_PLACE, dpi);
        row.command1 = createChild(
            row.frame1, {L"BUTTON", row.label, BUTTON_STYLE, 0, {ControlKind::Command1, n}},
            COMMAND1_PLACE, dpi);
        const DWORD pasteStyle = BUTTON_STYLE | (row.pasteEnabled ? 0 : WS_DISABLED);
        row.comP = createChild(
            row.frame1, {L"BUTTON", widen(PASTE_CAPTION), pasteStyle, 0, {ControlKind::ComP, n}},
            COMP_PLACE, dpi);
        if (row.frame1 == nullptr || row.comC == nullptr || row.command1 == nullptr ||
            row.comP == nullptr) {
            return shownSystemFailure(IDS_REASON_NO_CONTROLS);
        }
    }
    text2_ = createChild(form1_,
                         {L"EDIT",
                          L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
                              ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                          WS_EX_CLIENTEDGE,
                          {ControlKind::Text2, 0}},
                         TEXT2_PLACE, dpi);
    if (command2_ == nullptr || text2_ == nullptr) {
        return shownSystemFailure(IDS_REASON_NO_CONTROLS);
    }
    // An EDIT takes about 32,000 characters unless told otherwise; 0 lifts the limit.
    SendMessageW(text2_, EM_SETLIMITTEXT, 0, 0);
    watchButton(command2_, *this);
    for (const Row& row : rows_) {
        for (const HWND button : {row.comC, row.command1, row.comP}) {
            watchButton(button, *this);
        }
    }
    watchScratchBox(text2_, *this);
    // Focus is drawn from the first key that moves it, not before (the platform's convention).
    SendMessageW(form1_, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    return Result::success();
}

// One tooltip control for every button. TTS_ALWAYSTIP: the previews are wanted most while the
// user works in another window. The text is asked for when shown, so it is always the slot's.
void Form1::createTooltips() {
    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, form1_, nullptr, instance_, nullptr);
    if (tooltip_ == nullptr) {
        return;  // the window works without its tooltips
    }
    // A width is what makes the control break lines at CR LF; the preview's lines are short.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
    addTooltip(command2_);
    for (const Row& row : rows_) {
        addTooltip(row.comC);
        addTooltip(row.command1);
        addTooltip(row.comP);
    }
}

void Form1::onButtonMouseMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    if (tooltip_ == nullptr) {
        return;
    }
    MSG relayed{button, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    const DWORD at = GetMessagePos();
    relayed.pt = POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void Form1::addTooltip(HWND button) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The buttons hand their mouse messages over themselves (onButtonMouseMessage): the
    // control's own subclassing would cost every message to a button a look-up of its record.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = form1_;  // where TTN_GETDISPINFO goes
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The rows' names follow their slots (showRow); the others stay as they are.
void Form1::nameControls() {
    annotations_.setName(command2_, widen(trayButtonName()));
    annotations_.setName(text2_, widen(scratchPadName()));
    for (const Row& row : rows_) {
        annotations_.setGroupRole(row.frame1);
        nameRow(row);
    }
}

void Form1::nameRow(const Row& row) {
    annotations_.setName(row.frame1, widen(row.names.row));
    annotations_.setName(row.comC, widen(row.names.lock));
    annotations_.setName(row.command1, widen(row.names.copy));
    annotations_.setName(row.comP, widen(row.names.paste));
    annotations_.setDescription(row.command1, withCrLf(widen(row.preview)));
}

void Form1::forgetNames() {
    annotations_.forget(command2_);
    annotations_.forget(text2_);
    for (const Row& row : rows_) {
        for (const HWND control : {row.frame1, row.comC, row.command1, row.comP}) {
            annotations_.forget(control);
        }
    }
}

void Form1::sizeForm1(UINT dpi) {
    const Place client = scaled(CLIENT_AREA, dpi);
    const SIZE outer =
        outerSize(SIZE{client.width, client.height}, FORM1_STYLE, FORM1_EX_STYLE, dpi);
    SetWindowPos(form1_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1::placeControls(UINT dpi) {
    sizeForm1(dpi);
    // Each move of a child is a round trip to the window system, and a redraw of what it
    // uncovers: moved together and drawn once, the eighty controls cost one pass instead of
    // eighty.
    SiblingMoves form{2 + SLOT_COUNT, dpi};
    form.place(command2_, COMMAND2_PLACE);
    form.place(text2_, TEXT2_PLACE);
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        const Row& row = rows_[static_cast<std::size_t>(n)];
        form.place(row.frame1, frame1Place(n));
        SiblingMoves frame{3, dpi};
        frame.place(row.comC, COMC_PLACE);
        frame.place(row.command1, COMMAND1_PLACE);
        frame.place(row.comP, COMP_PLACE);
    }
    form.finish();
    if (IsWindowVisible(form1_) != FALSE) {
        RedrawWindow(form1_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void Form1::applyFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    LOGFONTW font = metrics.lfMessageFont;
    // The metrics are given for the system's DPI; the window may sit on another monitor.
    const HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), systemDpi > 0 ? systemDpi : 96);
    GdiObject<HFONT> scaledFont{CreateFontIndirectW(&font)};
    if (!scaledFont) {
        return;  // the controls keep the font they have
    }
    const auto setFont = [&scaledFont](HWND control) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(scaledFont.get()), FALSE);
    };
    setFont(command2_);
    setFont(text2_);
    for (const Row& row : rows_) {
        setFont(row.comC);
        setFont(row.command1);
        setFont(row.comP);
    }
    // Deleted only now that no control uses it any more.
    font_ = std::move(scaledFont);
}

LRESULT CALLBACK Form1::wndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* form = static_cast<Form1*>(created->lpCreateParams);
        form->form1_.adopt(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->saveFinishedTarget_ = nullptr;
        form->form1_.forget();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // An exception must not unwind through the system's frames that called this procedure.
    try {
        return form->handleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        form->stopOnError(error.what());
    } catch (...) {
        form->stopOnError("unknown error");
    }
    return 0;
}

LRESULT Form1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        onTaskbarCreated();
        return 0;
    }
    if (message == laterStarts_.showRequest && laterStarts_.showRequest != 0) {
        return showRequestAnswer(window_.onShowRequest());
    }
    switch (message) {
        case WM_COMMAND:
            onCommand(wParam);
            return 0;
        case WM_DRAWITEM:
            onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_NOTIFY:
            return onNotify(*reinterpret_cast<NMHDR*>(lParam));
        case WM_SETCURSOR:
            onSetCursor(reinterpret_cast<HWND>(wParam), HIWORD(lParam));
            break;
        case WM_EXITSIZEMOVE:
            window_.onWindowMoved();  // the user let go of the title bar
            return 0;
        case WM_MOUSEACTIVATE:
            return onMouseActivate(lParam);
        case WM_ACTIVATE:
            onActivate(wParam);
            return 0;
        case WM_MOUSEMOVE:
            window_.onBackgroundMouseMove(mouseButtonsOf(wParam));
            return 0;
        case TRAY_CALLBACK_MESSAGE:
            onTrayReport(static_cast<UINT>(lParam));
            return 0;
        case WM_HOTKEY:
            if (wParam == DESKTOP_HOTKEY_ID) {
                desktopKey_.onDesktopKey();
            }
            return 0;
        case WM_SIZE:
            // The window has no minimise box, but another program, or a window manager under
            // Wine, can minimise it all the same.
            if (wParam == SIZE_MINIMIZED) {
                PostMessageW(form1_, MINIMIZED_MESSAGE, 0, 0);
            }
            break;
        case AFTER_FIRST_PICTURE:
            afterFirstPicture();
            return 0;
        case MINIMIZED_MESSAGE:
            if (IsIconic(form1_) != 0) {
                window_.onMinimize();
            }
            return 0;
        case WM_ERASEBKGND:
            onEraseBackground(reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_DPICHANGED:
            onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CLOSE:
            onCloseRequest(CloseOrigin::User);
            return 0;
        case WM_TIMER:
            if (wParam == SAVE_TIMER_ID) {
                KillTimer(form1_, SAVE_TIMER_ID);
                window_.onSaveTimer();
                return 0;
            }
            if (wParam == KeyboardReturn::PASTE_TIMER_ID) {
                keyboardReturn_.onPasteTimer();
                return 0;
            }
            if (wParam == STILL_TIMER_ID) {
                KillTimer(form1_, STILL_TIMER_ID);
                window_.onSlotFileStill();
                return 0;
            }
            if (wParam == TRAY_HOVER_TIMER_ID) {
                KillTimer(form1_, TRAY_HOVER_TIMER_ID);
                window_.onTrayHoverTimer();
                return 0;
            }
            if (wParam == TRAY_ICON_CHECK_TIMER_ID) {
                KillTimer(form1_, TRAY_ICON_CHECK_TIMER_ID);
                window_.onTrayIconCheck();
                return 0;
            }
            break;
        case WM_SAVE_FINISHED:
            window_.onSaveFinished();
            return 0;
        case WM_SLOT_FILE_TOUCHED:
            window_.onSlotFileTouched();
            return 0;
        case WM_OUTSIDE_READ_FINISHED:
            window_.onOutsideReadFinished();
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;  // never refused; the close sequence runs once the end is certain
        case WM_ENDSESSION:
            // The system may end the process as soon as this returns.
            if (wParam != FALSE) {
                onCloseRequest(CloseOrigin::SessionEnd, CloseTiming::Now);
            }
            return 0;
        case WM_GETOBJECT:
            annotations_.onClientAsked();
            break;  // the system answers with the window's standard object
        case ACCESSIBLE_OBJECT_ASKED:
            annotations_.onClientAsked();
            return 0;
        case WM_CONTEXTMENU:
            onContextMenu(reinterpret_cast<HWND>(wParam), lParam);
            return 0;
        case WM_DESTROY:
            dropTarget_.revoke();
            UnregisterHotKey(form1_, DESKTOP_HOTKEY_ID);
            if (!laterStarts_.property.empty()) {
                RemovePropW(form1_, laterStarts_.property.c_str());
            }
            forgetNames();
            PostQuitMessage(outcome_.ok() ? 0 : 1);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(form1_, message, wParam, lParam);
}

void Form1::onCommand(WPARAM wParam) {
    // An owner-drawn button reports the second of two quick clicks as a double click; each
    // is a click all the same.
    const WORD notification = HIWORD(wParam);
    if (notification != BN_CLICKED && notification != BN_DOUBLECLICKED) {
        return;
    }
    const auto control = controlOf(LOWORD(wParam));
    if (!control) {
        return;
    }
    switch (control->kind) {
        case ControlKind::ComC:
            window_.onLockClick(control->row);
            break;
        case ControlKind::Command1:
            static_cast<void>(window_.onCopyClick(control->row));
            break;
        case ControlKind::ComP:
            window_.onPasteClick(control->row);
            break;
        case ControlKind::Command2:
            window_.onTrayButtonClick();
            break;
        case ControlKind::Text2:
        case ControlKind::Frame1:
            break;
    }
}

void Form1::onDrawItem(const DRAWITEMSTRUCT& item) {
    const auto control = controlOf(static_cast<int>(item.CtlID));
    if (control) {
        drawButton(item, rows_[static_cast<std::size_t>(control->row)].color, focusCues_);
    }
}

LRESULT Form1::onNotify(NMHDR& header) {
    if (header.code != TTN_GETDISPINFOW || header.hwndFrom != tooltip_) {
        return 0;
    }
    auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
    tipText_ = tipOfControl(reinterpret_cast<HWND>(header.idFrom));
    info.lpszText = tipText_.data();
    return 0;
}

std::wstring Form1::tipOfControl(HWND control) const {
    const auto found = controlOf(GetDlgCtrlID(control));
    if (!found) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(found->row)];
    switch (found->kind) {
        case ControlKind::Command1:
            return row.copyTip;
        case ControlKind::ComP:
            return row.pasteTip;
        default:
            break;
    }
    const auto button = hintedButton(found->kind);
    return button ? widen(tipOf(*button)) : std::wstring{};
}

// Every pointer move over a child is announced to its ancestors with WM_SETCURSOR before the
// child sees it, so the buttons need no subclassing for their hover hints. A disabled button
// gets no mouse-move of its own, so it shows no hint, whichever window the system names.
void Form1::onSetCursor(HWND underPointer, UINT mouseMessage) {
    if (mouseMessage != WM_MOUSEMOVE || IsWindowEnabled(underPointer) == 0) {
        return;
    }
    const auto control = controlOf(GetDlgCtrlID(underPointer));
    if (!control) {
        return;
    }
    if (const auto button = hintedButton(control->kind)) {
        window_.onButtonHover(*button);
    }
}

void Form1::onEraseBackground(HDC dc) {
    RECT client{};
    GetClientRect(form1_, &client);
    FillRect(dc, &client, background_.get());
}

void Form1::onDpiChanged(UINT dpi, const RECT& suggested) {
    SetWindowPos(form1_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    applyFont(dpi);
    placeControls(dpi);
}

// A tray that starts again (Explorer after a crash) has forgotten every icon.
void Form1::onTaskbarCreated() {
    window_.onTrayStarted();
}

// A click on a button leaves the keyboard focus with the program the user works in, so that the
// text just copied can be pasted there at once. The scratch box, the title bar and the frame
// activate the window as usual.
LRESULT Form1::onMouseActivate(LPARAM lParam) const {
    if (LOWORD(lParam) != HTCLIENT) {
        return MA_ACTIVATE;
    }
    const DWORD position = GetMessagePos();
    const POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    return WindowFromPoint(point) == text2_ ? MA_ACTIVATE : MA_NOACTIVATE;
}

// The focus comes back to the control that had it, or, the first time, to the first row's copy
// button; never to the window itself, which takes no keys.
void Form1::onActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        desktopKey_.onKeyboardLeft();
        focusPreview_.hide();
        const HWND focused = GetFocus();
        if (focusTargetOf(focused)) {
            lastFocus_ = focused;
        }
        return;
    }
    desktopKey_.onKeyboardCame();
    if (focusTargetOf(GetFocus())) {
        previewFocus();  // the focus was set before the window was active
        return;
    }
    if (lastFocus_ != nullptr && IsWindowEnabled(lastFocus_) != 0) {
        SetFocus(lastFocus_);
        return;
    }
    focus(FIRST_FOCUS);
}

void Form1::previewFocus() {
    const HWND focused = GetFocus();
    const std::optional<FocusTarget> at = focusTargetOf(focused);
    if (desktopKey_.previewsFocus() && at && at->kind == FocusKind::Command1) {
        focusPreview_.show(focused, rows_[static_cast<std::size_t>(at->row)].copyTip);
    } else {
        focusPreview_.hide();
    }
}

void Form1::onKeyCommand(HWND from, const KeyCommand& command) {
    if (const std::optional<FocusTarget> at = focusTargetOf(from)) {
        keyCommands_.carryOut(*at, command);
    }
}

// A right click on any button of a row, a disabled P's included (the frame gets its clicks).
// The keys for the menu come through the key map instead.
void Form1::onContextMenu(HWND from, LPARAM position) {
    if (position == -1) {
        return;
    }
    const auto control = controlOf(GetDlgCtrlID(from));
    if (!control || control->kind == ControlKind::Command2 || control->kind == ControlKind::Text2) {
        return;
    }
    window_.rows().onRowMenuRequest(control->row, MenuPlace::Pointer);
}

std::optional<RowMenuChoice> Form1::runRowMenu(const RowMenu& menu, MenuPlace place) {
    POINT at{};
    GetCursorPos(&at);
    if (place == MenuPlace::FocusedButton) {
        RECT button{};
        GetWindowRect(rows_[static_cast<std::size_t>(menu.row)].command1, &button);
        at = POINT{button.left, button.bottom};
    }
    // A menu closes on a click elsewhere only while its window is in front; once it has closed
    // the keyboard goes back to the program the user works in.
    const HWND before = GetForegroundWindow();
    SetForegroundWindow(form1_);
    const std::optional<RowMenuChoice> choice = runRowMenuPopup(menu, form1_, at);
    if (before != nullptr && before != form1_) {
        SetForegroundWindow(before);
    }
    return choice;
}

std::optional<std::string> Form1::editSlotText(SlotIndex n, const SlotBoard::SharedText& text) {
    const HWND before = GetForegroundWindow();
    std::optional<std::string> edited =
        editSlotTextModally(instance_, form1_, n, *text, font_.get());
    if (before != nullptr) {
        SetForegroundWindow(before);
    }
    return edited;
}

void Form1::followRow(SlotIndex from, SlotIndex to) {
    if (const auto moved = focusAfterMove(window_.board(), focusTargetOf(GetFocus()), from, to)) {
        focus(*moved);
    }
}

void Form1::onDragOut(HWND button) {
    const auto control = controlOf(GetDlgCtrlID(button));
    if (control && control->kind == ControlKind::Command1) {
        window_.rows().onDragStart(control->row);
    }
}

void Form1::dragSlotText(SlotIndex n, SlotBoard::SharedText text) {
    if (oleStarted_) {
        dragSlotTextOut(n, *text);
    }
}

std::optional<SlotIndex> Form1::rowAtScreenPoint(POINT point) const {
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        const Row& row = rows_[static_cast<std::size_t>(n)];
        RECT first{};
        RECT last{};
        GetWindowRect(row.comC, &first);
        GetWindowRect(row.comP, &last);
        const RECT buttons{first.left, first.top, last.right, last.bottom};
        if (PtInRect(&buttons, point) != 0) {
            return n;
        }
    }
    return std::nullopt;
}

bool Form1::acceptsDrop(SlotIndex n, DropSource source, SlotIndex from) const {
    return window_.rows().acceptsDrop(n, source, from);
}

void Form1::onRowDrop(SlotIndex from, SlotIndex to) {
    window_.rows().onRowDrop(from, to);
}

void Form1::onTextDrop(SlotIndex n, ClipboardRead dropped) {
    window_.rows().onTextDrop(n, std::move(dropped));
}

void Form1::focusByKeyboard(FocusTarget target) {
    // Not every system hands the cleared UI state on to an owner-drawn button (Wine does not),
    // so the window keeps its own account of the keyboard's use.
    focusCues_ = FocusCues::Shown;
    focus(target);
    SendMessageW(form1_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void Form1::focus(FocusTarget target) {
    if (const HWND control = controlAt(target)) {
        SetFocus(control);
    }
}

// Before a control is disabled: the board already says it can no longer hold the focus.
void Form1::keepFocusReachable() {
    if (const std::optional<FocusTarget> at = focusTargetOf(GetFocus())) {
        if (const FocusTarget reachable = focusAfterRepaint(window_.board(), *at);
            reachable != *at) {
            focus(reachable);
        }
    }
}

std::optional<FocusTarget> Form1::focusTargetOf(HWND control) const {
    if (control == nullptr) {
        return std::nullopt;
    }
    const auto ref = controlOf(GetDlgCtrlID(control));
    if (!ref) {
        return std::nullopt;
    }
    switch (ref->kind) {
        case ControlKind::Command2:
            return control == command2_ ? std::optional{FocusTarget{FocusKind::Command2, 0}}
                                        : std::nullopt;
        case ControlKind::Text2:
            return control == text2_ ? std::optional{FocusTarget{FocusKind::Text2, 0}}
                                     : std::nullopt;
        case ControlKind::ComC:
            return FocusTarget{FocusKind::ComC, ref->row};
        case ControlKind::Command1:
            return FocusTarget{FocusKind::Command1, ref->row};
        case ControlKind::ComP:
            return FocusTarget{FocusKind::ComP, ref->row};
        case ControlKind::Frame1:
            break;
    }
    return std::nullopt;
}

HWND Form1::controlAt(FocusTarget target) const {
    const Row& row = rows_[static_cast<std::size_t>(target.row)];
    switch (target.kind) {
        case FocusKind::Command2:
            return command2_;
        case FocusKind::Text2:
            return text2_;
        case FocusKind::ComC:
            return row.comC;
        case FocusKind::Command1:
            return row.command1;
        case FocusKind::ComP:
            return row.comP;
    }
    return nullptr;
}

void Form1::onCloseRequest(CloseOrigin origin, CloseTiming timing) {
    if (window_.onCloseRequest(origin, timing) == AfterClose::Quit) {
        finish();
    }
}

void Form1::finish() {
    KillTimer(form1_, SAVE_TIMER_ID);
    form1_.destroy();
}

// The tray tells which mouse message it saw on the icon. The pointer coming over it brings the
// window back a moment later, a right click (or the menu key, which the tray sends as one) opens
// the icon's menu, and every other report brings the window back at once.
void Form1::onTrayReport(UINT report) {
    switch (report) {
        case WM_MOUSEMOVE:
            window_.onTrayIconPass();
            break;
        case WM_RBUTTONDOWN:
            break;  // the menu opens as the button comes up, as the system's own menus do
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
            onTrayMenu();
            break;
        default:
            window_.onTrayIconActivity();
            break;
    }
}

void Form1::onTrayMenu() {
    window_.onTrayMenuOpened();
    const std::optional<TrayMenuChoice> chosen = runTrayMenu(form1_);
    window_.onTrayMenuClosed();
    if (chosen && window_.onTrayMenuChoice(*chosen) == AfterClose::Quit) {
        finish();
    }
}

void Form1::startTrayHoverTimer(std::chrono::milliseconds delay) {
    SetTimer(form1_, TRAY_HOVER_TIMER_ID, static_cast<UINT>(delay.count()), nullptr);
}

void Form1::stopOnError(std::string_view what) {
    outcome_ = Result::failure(std::string{what});
    window_.onHandlerFailure(what);
    PostQuitMessage(1);
}

}  // namespace harumo::win32
