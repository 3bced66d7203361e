#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace harumo::qt {

// Watches who holds the X tray selection of the screen (_NET_SYSTEM_TRAY_S<screen>), so that the
// window hears of a tray host that ends (killed, crashed, restarted) and of one that starts; Qt
// gives no notice of either. Elsewhere (Wayland) it stays silent.
class TrayHostWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TrayHostWatch(QObject* parent);
    ~TrayHostWatch() override;
    TrayHostWatch(const TrayHostWatch&) = delete;
    TrayHostWatch& operator=(const TrayHostWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void hostGone();
    void hostStarted();

private:
    std::uint32_t selection_ = 0;  // the selection's atom; 0 while nothing is watched
    std::uint8_t selectionNotify_ = 0;
};

enum class IconWindow { Embedded, NotEmbedded, Unknown };

// Whether an XEmbed tray has taken in the icon's window and shows it: a tray maps the icon
// inside a window of its own. A window still on the root, or unmapped, is shown nowhere.
IconWindow iconWindowState(unsigned long long window);

}  // namespace harumo::qt
