# The Qt program: filled in by the Linux window work.
