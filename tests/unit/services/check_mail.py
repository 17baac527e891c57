#!/usr/bin/env python3
"""Checks a saved mail message the way a mail program reads it.

usage: check_mail.py MESSAGE SUBJECT HTML_FILE NAME TYPE ATTACHMENT_FILE

Parses MESSAGE with Python's email module and compares its subject, its HTML
body (with the text of HTML_FILE), and its one attachment (file name, type and
bytes, with ATTACHMENT_FILE). Prints one line per difference and exits 1 when
there is any.
"""
import email
import email.policy
import sys


def main():
    message_file, subject, html_file, name, mime_type, attachment_file = sys.argv[1:]
    with open(message_file, "rb") as f:
        raw = f.read()
    message = email.message_from_bytes(raw, policy=email.policy.default)
    with open(html_file, encoding="utf-8") as f:
        html = f.read()
    with open(attachment_file, "rb") as f:
        attachment_bytes = f.read()

    problems = []

    def check(what, got, want):
        if got != want:
            problems.append("%s: got %r, want %r" % (what, got, want))

    check("subject", str(message["Subject"]), subject)
    check("headers beyond the draft's", sorted(k.lower() for k in message.keys()),
          ["content-type", "date", "mime-version", "subject", "x-unsent"])
    check("date parses", message["Date"].datetime is not None, True)
    check("type", message.get_content_type(), "multipart/mixed")
    body = message.get_body(preferencelist=("html",))
    check("html body", body.get_content() if body is not None else None, html)
    attachments = list(message.iter_attachments())
    check("attachments", len(attachments), 1)
    if attachments:
        attachment = attachments[0]
        check("file name", attachment.get_filename(), name)
        check("attachment type", attachment.get_content_type(), mime_type)
        check("attachment bytes identical", attachment.get_content() == attachment_bytes, True)
    lines = raw.split(b"\n")
    check("every line ends in CRLF", all(line.endswith(b"\r") for line in lines[:-1]) and lines[-1] == b"", True)
    check("no line over 998 characters", max(len(line) for line in lines) <= 999, True)
    check("defects", [str(d) for part in message.walk() for d in part.defects], [])

    print("\n".join(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
