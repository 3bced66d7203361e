#pragma once

namespace harumo {

// Loads the libraries that Qt loads for an X11 window while the application is made: the
// platform plugin, the cursor library it opens and the compose input plugin. Loading a library
// changes the process's memory map, and each change made while another of its threads runs
// interrupts that thread's processor to drop what it had cached of the map, which on a virtual
// machine costs about as much as the change itself. Loaded before the font thread starts, they are
// found loaded when the application asks for them. Nothing happens for a plugin that is not where
// this Qt keeps its plugins.
void loadX11PluginsAhead();

}  // namespace harumo
