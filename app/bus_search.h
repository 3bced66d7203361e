#pragma once

namespace harumo {

// With no session bus address in the environment, the D-Bus library under Qt's accessibility
// bridge and tray looks for a bus by forking the whole program to run dbus-launch. Where there
// is neither the user's bus socket nor a dbus-launch to run, that search can only fail, and its
// fork is one of the costliest steps of a start: the address is then set to one that fails at
// once, as the search would have, and nothing else changes.
void skipHopelessBusSearch();

}  // namespace harumo
