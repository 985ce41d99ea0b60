#!/usr/bin/python3
"""The reference for bench_mail_send: Python's smtplib sending the same
personalised messages (each with the same attachment) over one connection
with STARTTLS, certificate verification and login. Prints the seconds taken.

Set up as a careful user of smtplib would, doing the console's work: Nagle's
algorithm off on the socket (TCP_NODELAY, as the console's client sets it)
and the same headers (Date, Message-ID and MIME-Version included).

    smtplib_send.py HOST PORT CAFILE USER PASSWORD ATTACHMENT COUNT
"""

import mimetypes
import os
import smtplib
import socket
import ssl
import sys
import time
from email.message import EmailMessage
from email.utils import formatdate, make_msgid


def main():
    host, port, cafile, user, password, attachment, count = sys.argv[1:8]
    with open(attachment, "rb") as source:
        data = source.read()
    name = os.path.basename(attachment)
    kind, _ = mimetypes.guess_type(name)
    maintype, subtype = (kind or "application/octet-stream").split("/")
    started = time.monotonic()
    with smtplib.SMTP(host, int(port), timeout=60) as smtp:
        # Kept by the descriptor through STARTTLS.
        smtp.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        smtp.starttls(context=ssl.create_default_context(cafile=cafile))
        smtp.login(user, password)
        for i in range(int(count)):
            message = EmailMessage()
            message["From"] = user
            message["To"] = f"user{i}@example.test"
            message["Subject"] = "Margin report \u2014 December \u20b9"
            message["Date"] = formatdate(localtime=True)
            message["Message-ID"] = make_msgid(domain=user.split("@")[-1])
            message.set_content(f"Dear User{i},\n\nYour login LOGIN{i} has a margin of {1000 + i}.0.\n")
            message.add_attachment(data, maintype=maintype, subtype=subtype, filename=name)
            smtp.send_message(message)
    print(f"{time.monotonic() - started:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
