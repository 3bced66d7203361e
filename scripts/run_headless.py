"""Shows harumo running on a machine without a display: a virtual X display with a tray, the
program on it, and a screenshot of its window. Runs until the program ends or Ctrl+C, which
closes the program the way a logout would, so its slots are saved.

    run_headless.py <harumo executable> <screenshot file>
"""

import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from desktop import START_TIMEOUT, Desktop, wait_until  # noqa: E402


def main():
    executable, screenshot = (os.path.abspath(arg) for arg in sys.argv[1:3])
    interrupted = []
    signal.signal(signal.SIGINT, lambda *_: interrupted.append(True))
    signal.signal(signal.SIGTERM, lambda *_: interrupted.append(True))
    with Desktop(tray=True, detached=True) as desktop:
        program = desktop.start([executable], cwd=os.path.dirname(executable))
        # By class, as the title may already show a hint; the first start on a fresh machine
        # builds its font caches before the window comes.
        window = desktop.wait_window(cls=f"^{os.path.basename(executable)}$", pid=program.pid,
                                     timeout=START_TIMEOUT)
        wait_until(lambda: desktop.capture(window).pixel(2, 2) != (0, 0, 0), "the first paint",
                   START_TIMEOUT)
        desktop.screenshot(window, screenshot)
        print(f"harumo runs on the virtual display {desktop.display_name}.")
        print(f"Screenshot of its window: {screenshot}")
        print("Press Ctrl+C to close it (its slots are saved).")
        while program.poll() is None and not interrupted:
            try:
                program.wait(timeout=0.5)
            except subprocess.TimeoutExpired:
                pass
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
            program.wait(timeout=30)
        sys.stderr.write(Desktop.output(program))


if __name__ == "__main__":
    main()
