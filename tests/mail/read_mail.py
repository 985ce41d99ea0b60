#!/usr/bin/python3
"""Prints the messages of a mail folder (.eml, oldest first) as JSON, parsed
with Python's email package: envelope, headers (decoded), text and HTML parts,
and each attachment's name and bytes (base64)."""

import base64
import email
import email.policy
import glob
import json
import os
import sys


def read(path):
    with open(path, "rb") as source:
        message = email.message_from_binary_file(source, policy=email.policy.default)
    texts, htmls, attachments = [], [], []
    for part in message.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            attachments.append({"name": part.get_filename(),
                                "type": part.get_content_type(),
                                "encoding": part.get("Content-Transfer-Encoding", ""),
                                "bytes": base64.b64encode(part.get_payload(decode=True)).decode()})
        elif part.get_content_type() == "text/html":
            htmls.append(part.get_content())
        elif part.get_content_type() == "text/plain":
            texts.append(part.get_content())
    return {
        "file": os.path.basename(path),
        "envelopeTo": [a.strip() for a in message["X-Envelope-To"].split(",")],
        "from": str(message["From"]),
        "to": [a.addr_spec for a in message["To"].addresses] if message["To"] else [],
        "subject": str(message["Subject"]),
        "date": str(message["Date"] or ""),
        "messageId": str(message["Message-ID"] or ""),
        "mimeVersion": str(message["MIME-Version"] or ""),
        "headerNames": list(message.keys()),
        "text": texts,
        "html": htmls,
        "attachments": attachments,
    }


def main():
    files = sorted(glob.glob(os.path.join(sys.argv[1], "*.eml")))
    json.dump([read(path) for path in files], sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
