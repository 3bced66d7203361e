"""harumo.exe stands alone: it imports only DLLs that every Windows system has, so the C++ runtime
and winpthread are inside it. Run: imports_test.py <objdump> <exe>."""

import re
import subprocess
import sys
import unittest

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "comctl32.dll",
               "advapi32.dll", "msvcrt.dll"}


class ImportsTest(unittest.TestCase):
    objdump = None
    exe = None

    def test_only_system_dlls(self):
        headers = subprocess.run([self.objdump, "-p", self.exe], capture_output=True, text=True,
                                 check=True).stdout
        imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
        self.assertIn("user32.dll", imported)
        self.assertEqual(imported - SYSTEM_DLLS, set())

    def test_a_windows_gui_program(self):
        headers = subprocess.run([self.objdump, "-p", self.exe], capture_output=True, text=True,
                                 check=True).stdout
        self.assertRegex(headers, r"Subsystem\s+00000002")  # the GUI subsystem


if __name__ == "__main__":
    ImportsTest.objdump, ImportsTest.exe = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
