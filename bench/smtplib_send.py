#!/usr/bin/python3
"""The reference for bench_mail_send: Python's smtplib sending the same
personalised messages (each with the same attachment) over one connection
with STARTTLS, certificate verification and login. Prints the seconds taken.

    smtplib_send.py HOST PORT CAFILE USER PASSWORD ATTACHMENT COUNT
"""

import mimetypes
import os
import smtplib
import ssl
import sys
import time
from email.message import EmailMessage


def main():
    host, port, cafile, user, password, attachment, count = sys.argv[1:8]
    with open(attachment, "rb") as source:
        data = source.read()
    name = os.path.basename(attachment)
    kind, _ = mimetypes.guess_type(name)
    maintype, subtype = (kind or "application/octet-stream").split("/")
    started = time.monotonic()
    with smtplib.SMTP(host, int(port), timeout=60) as smtp:
        smtp.starttls(context=ssl.create_default_context(cafile=cafile))
        smtp.login(user, password)
        for i in range(int(count)):
            message = EmailMessage()
            message["From"] = user
            message["To"] = f"user{i}@example.test"
            message["Subject"] = "Margin report \u2014 December \u20b9"
            message.set_content(f"Dear User{i},\n\nYour login LOGIN{i} has a margin of {1000 + i}.0.\n")
            message.add_attachment(data, maintype=maintype, subtype=subtype, filename=name)
            smtp.send_message(message)
    print(f"{time.monotonic() - started:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
