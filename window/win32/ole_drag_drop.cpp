#include "window/win32/ole_drag_drop.h"

#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <utility>

#include "store/win32_text.h"

namespace harumo::win32 {

namespace {

// A row of this window on its way to another: which process, which row.
struct RowMark {
    DWORD process;
    SlotIndex row;
};

CLIPFORMAT rowFormat() {
    static const auto format =
        static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"harumo slot row"));
    return format;
}

FORMATETC formatOf(CLIPFORMAT format) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

HGLOBAL globalWith(const void* bytes, std::size_t size) {
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, size);
    if (global == nullptr) {
        return nullptr;
    }
    void* at = GlobalLock(global);
    if (at == nullptr) {
        GlobalFree(global);
        return nullptr;
    }
    std::memcpy(at, bytes, size);
    GlobalUnlock(global);
    return global;
}

// The COM object's count of references, shared by the three kinds below.
template <typename Interface>
class ComObject : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(Interface))) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

protected:
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> references_{1};
};

class TextDataObject final : public ComObject<IDataObject> {
public:
    TextDataObject(SlotIndex n, const std::string& text)
        : wide_{widen(text)}, ansi_{toAnsi(text)}, mark_{GetCurrentProcessId(), n} {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (format == nullptr || medium == nullptr) {
            return E_INVALIDARG;
        }
        if (QueryGetData(format) != S_OK) {
            return DV_E_FORMATETC;
        }
        HGLOBAL global = nullptr;
        if (format->cfFormat == CF_UNICODETEXT) {
            global = globalWith(wide_.c_str(), (wide_.size() + 1) * sizeof(wchar_t));
        } else if (format->cfFormat == CF_TEXT) {
            global = globalWith(ansi_.c_str(), ansi_.size() + 1);
        } else {
            global = globalWith(&mark_, sizeof mark_);
        }
        if (global == nullptr) {
            return E_OUTOFMEMORY;
        }
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = global;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (format == nullptr) {
            return E_INVALIDARG;
        }
        const bool known = format->cfFormat == CF_UNICODETEXT || format->cfFormat == CF_TEXT ||
                           format->cfFormat == rowFormat();
        if (!known) {
            return DV_E_FORMATETC;
        }
        return (format->tymed & TYMED_HGLOBAL) != 0 ? S_OK : DV_E_TYMED;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out != nullptr) {
            out->ptd = nullptr;
        }
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (direction != DATADIR_GET) {
            return E_NOTIMPL;
        }
        const FORMATETC offered[] = {formatOf(CF_UNICODETEXT), formatOf(CF_TEXT),
                                     formatOf(rowFormat())};
        return SHCreateStdEnumFmtEtc(3, offered, formats);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    std::wstring wide_;
    std::string ansi_;
    RowMark mark_;
};

class TextDropSource final : public ComObject<IDropSource> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape != FALSE) {
            return DRAGDROP_S_CANCEL;
        }
        return (keys & MK_LBUTTON) == 0 ? DRAGDROP_S_DROP : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// What a drop brings: one of this window's rows, or text, or nothing to use.
struct Dropped {
    std::optional<SlotIndex> row;
    ClipboardRead text{ClipboardRead::Outcome::NoText, {}};
};

std::optional<SlotIndex> rowOf(IDataObject& data) {
    FORMATETC format = formatOf(rowFormat());
    STGMEDIUM medium{};
    if (data.GetData(&format, &medium) != S_OK) {
        return std::nullopt;
    }
    std::optional<SlotIndex> row;
    if (const auto* mark = static_cast<const RowMark*>(GlobalLock(medium.hGlobal))) {
        if (GlobalSize(medium.hGlobal) >= sizeof(RowMark) &&
            mark->process == GetCurrentProcessId() && mark->row >= 0 && mark->row < SLOT_COUNT) {
            row = mark->row;
        }
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return row;
}

// Up to the first NUL, and never past the memory's end.
template <typename Char>
std::basic_string<Char> textIn(HGLOBAL global) {
    std::basic_string<Char> text;
    if (const auto* chars = static_cast<const Char*>(GlobalLock(global))) {
        const std::size_t most = GlobalSize(global) / sizeof(Char);
        std::size_t length = 0;
        while (length < most && chars[length] != Char{}) {
            ++length;
        }
        text.assign(chars, length);
        GlobalUnlock(global);
    }
    return text;
}

bool offers(IDataObject& data, CLIPFORMAT format) {
    FORMATETC wanted = formatOf(format);
    return data.QueryGetData(&wanted) == S_OK;
}

ClipboardRead textOf(IDataObject& data) {
    for (const CLIPFORMAT format : {CLIPFORMAT{CF_UNICODETEXT}, CLIPFORMAT{CF_TEXT}}) {
        FORMATETC wanted = formatOf(format);
        STGMEDIUM medium{};
        if (data.GetData(&wanted, &medium) != S_OK) {
            continue;
        }
        std::string text = format == CF_UNICODETEXT
                               ? narrow(textIn<wchar_t>(medium.hGlobal))
                               : narrow(fromAnsi(textIn<char>(medium.hGlobal)));
        ReleaseStgMedium(&medium);
        return ClipboardRead{ClipboardRead::Outcome::Text, std::move(text)};
    }
    return ClipboardRead{ClipboardRead::Outcome::NoText, {}};
}

class DropTarget final : public ComObject<IDropTarget> {
public:
    explicit DropTarget(DropOwner& owner) : owner_{owner} {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL point,
                                        DWORD* effect) override {
        row_ = data != nullptr ? rowOf(*data) : std::nullopt;
        hasText_ = data != nullptr && (offers(*data, CF_UNICODETEXT) || offers(*data, CF_TEXT));
        return DragOver(0, point, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL point, DWORD* effect) override {
        if (effect == nullptr) {
            return E_INVALIDARG;
        }
        const std::optional<SlotIndex> at = target(point);
        *effect = at && (*effect & DROPEFFECT_COPY) != 0 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
        const std::optional<SlotIndex> at = target(point);
        if (effect != nullptr) {
            *effect = at ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        }
        if (!at || data == nullptr) {
            return S_OK;
        }
        if (row_) {
            owner_.onRowDrop(*row_, *at);
        } else {
            owner_.onTextDrop(*at, textOf(*data));
        }
        return S_OK;
    }

private:
    std::optional<SlotIndex> target(POINTL point) const {
        const std::optional<SlotIndex> at = owner_.rowAtScreenPoint(POINT{point.x, point.y});
        if (!at) {
            return std::nullopt;
        }
        const bool accepted =
            row_ ? owner_.acceptsDrop(*at, harumo::DropSource::Row, *row_)
                 : hasText_ && owner_.acceptsDrop(*at, harumo::DropSource::OtherProgram, 0);
        return accepted ? at : std::nullopt;
    }

    DropOwner& owner_;
    std::optional<SlotIndex> row_;
    bool hasText_ = false;
};

}  // namespace

WindowDropTarget::~WindowDropTarget() {
    revoke();
}

bool WindowDropTarget::registerFor(HWND window, DropOwner& owner) {
    revoke();
    auto* target = new DropTarget{owner};
    if (RegisterDragDrop(window, target) != S_OK) {
        target->Release();
        return false;
    }
    window_ = window;
    target_ = target;
    return true;
}

void WindowDropTarget::revoke() {
    if (target_ == nullptr) {
        return;
    }
    RevokeDragDrop(window_);
    target_->Release();
    target_ = nullptr;
    window_ = nullptr;
}

void dragSlotTextOut(SlotIndex n, const std::string& text) {
    auto* data = new TextDataObject{n, text};
    auto* source = new TextDropSource;
    DWORD effect = DROPEFFECT_NONE;
    static_cast<void>(DoDragDrop(data, source, DROPEFFECT_COPY, &effect));
    source->Release();
    data->Release();
}

}  // namespace harumo::win32
