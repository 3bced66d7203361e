# The Windows program: filled in by the Windows build work.
