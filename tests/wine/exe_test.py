"""harumo.exe as a file: it imports only DLLs that every Windows system has (the C++ runtime and
winpthread are inside it), it is a GUI program, and Windows finds its version, its icon and its
manifest. Run: exe_test.py <objdump> <exe_resources.exe> <harumo.exe>."""

import os
import re
import subprocess
import sys
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_in_wine.sh")
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "comctl32.dll",
               "comdlg32.dll", "advapi32.dll", "ole32.dll", "oleacc.dll", "msvcrt.dll"}


class ExeTest(unittest.TestCase):
    objdump = exe_resources = exe = None

    @classmethod
    def setUpClass(cls):
        cls.headers = subprocess.run([cls.objdump, "-p", cls.exe], capture_output=True,
                                     text=True, check=True).stdout
        read = subprocess.run([RUNNER, cls.exe_resources, cls.exe], capture_output=True,
                              check=True, timeout=120).stdout.decode()
        cls.resources = {}
        for line in read.splitlines():
            key, _, value = line.partition("=")
            cls.resources.setdefault(key, []).append(value)

    def test_imports_only_system_dlls(self):
        imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", self.headers)}
        self.assertIn("user32.dll", imported)
        self.assertEqual(imported - SYSTEM_DLLS, set())

    def test_is_a_windows_gui_program(self):
        self.assertRegex(self.headers, r"Subsystem\s+00000002")

    def test_version_is_harumo_1_0(self):
        self.assertEqual(self.resources.get("FileDescription"), ["ハルモ"])
        self.assertEqual(self.resources.get("ProductName"), ["ハルモ"])
        self.assertEqual(self.resources.get("FileVersion"), ["1.0"])

    def test_icon_has_32_by_32_in_256_colours_and_the_usual_sizes(self):
        icons = set(self.resources.get("icon", []))
        self.assertIn("32x32x8", icons)
        self.assertTrue({"16x16x32", "22x22x32", "24x24x32", "32x32x32", "48x48x32"} <= icons, icons)

    def test_manifest_asks_for_per_monitor_dpi_and_common_controls_6(self):
        manifest = self.resources.get("manifest", [""])[0]
        self.assertIn("PerMonitorV2", manifest)
        self.assertRegex(manifest, r'name="Microsoft\.Windows\.Common-Controls"\s+version="6\.0')


if __name__ == "__main__":
    ExeTest.objdump, ExeTest.exe_resources, ExeTest.exe = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
