"""The large board that people keep: twenty 10 MB slots of real text, Japanese prose with CR LF
line breaks in half of them and indented code with LF line breaks and tabs in the other half,
written in the slot file's own format (line breaks as markers, a leading space behind @[SP])."""

import os

SLOT_BYTES = 10 * 1024 * 1024

PROSE = ("吾輩はここで始めて人間というものを見た。しかもあとで聞くとそれは書生という人間中で"
         "一番獰悪な種族であったそうだ。この書生というのは時々我々を捕えて煮て食うという話である。",
         "しかしその当時は何という考もなかったから別段恐しいとも思わなかった。ただ彼の掌に載せ"
         "られてスーと持ち上げられた時何だかフワフワした感じがあったばかりである。",
         "")
CODE = ("    def measure(self, rounds):",
        "\tfor index in range(rounds):  # each round alternates the order",
        "\t\tresults[index] = self.timed_start(desktop, screen)",
        "        return {name: sorted(values) for name, values in results.items()}",
        "")


def _slot_text(lines, line_break):
    one = line_break.join(lines) + line_break
    text = one * (SLOT_BYTES // len(one.encode()) + 1)
    return text.encode()[:SLOT_BYTES].decode("utf-8", "ignore")


def _encoded(text):
    value = text.replace("\r\n", "@[CRLF]").replace("\n", "@[LF]").replace("\r", "@[CR]")
    return "@[SP]" + value if value.startswith(" ") else value


def real_text_slot_file(folder):
    """Writes date.ini into folder; returns its path and the bytes of text its slots hold."""
    prose = _slot_text(PROSE, "\r\n")
    code = _slot_text(CODE, "\n")
    path = os.path.join(folder, "date.ini")
    text_bytes = 0
    with open(path, "wb") as file:
        file.write(b"[DATA]\r\n")
        for n in range(20):
            text = prose if n % 2 == 0 else code
            text_bytes += len(text.encode())
            file.write(f"K{n}=C".encode() + _encoded(text).encode() + b"\r\n")
    return path, text_bytes
