"""harumo.exe's command line under Wine, without a display: the help and the version printed
where the output is led (a pipe here, as from a console), an unknown option refused with the
usage. The prefix speaks Japanese, as the tests' Windows does."""

import os
import subprocess
import unittest

import wine_harumo as wh


def run(*arguments):
    env = {name: value for name, value in os.environ.items()
           if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update({"HARUMO_BUILD_DIR": wh._options.build,
                "WINEPREFIX": os.path.join(wh._options.build, "wine", "command-line")})
    result = subprocess.run([wh.RUNNER, wh._options.exe, *arguments], env=env,
                            capture_output=True, timeout=120)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


class CommandLineTest(unittest.TestCase):
    def test_help_and_version_are_printed(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        self.assertTrue(out.startswith("使い方: harumo [オプション]\n"), out)
        self.assertIn("--version", out)
        self.assertEqual(run("--version")[:2], (0, "harumo 1.0.0\n"))

    def test_an_unknown_option_is_refused_with_the_usage(self):
        code, out, err = run("/bogus")
        self.assertEqual((code, out), (2, ""))
        self.assertTrue(err.startswith("harumo: 不明なオプション /bogus\n"), err)
        self.assertIn("使い方: harumo [オプション]", err)


if __name__ == "__main__":
    wh.main()
