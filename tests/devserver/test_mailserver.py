#!/usr/bin/python3
"""The demo mail server refuses mail before STARTTLS and before AUTH, and
stores a message sent after both. Runs the real server script on loopback with
a certificate of a CA made for the run; the client verifies that certificate."""

import email
import email.policy
import glob
import json
import os
import smtplib
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
from email.message import EmailMessage

SCRIPT = os.environ.get("KAVRO_MAIL_SERVER_SCRIPT") or os.path.join(
    os.path.dirname(__file__), "..", "..", "devserver", "mailserver.py")


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True)


def make_certificates(folder):
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", "ca-key.pem", "-out", "ca.pem", "-days", "2", "-subj", "/CN=mail test CA", cwd=folder)
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", "server-key.pem", "-out", "server.csr", "-subj", "/CN=localhost", cwd=folder)
    with open(os.path.join(folder, "san.ext"), "w") as ext:
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca-key.pem", "-CAcreateserial",
            "-out", "server.pem", "-days", "2", "-extfile", "san.ext", cwd=folder)


class MailServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kavro-mail-")
        make_certificates(cls.folder)
        cls.maildir = os.path.join(cls.folder, "mail")
        cls.credentials = os.path.join(cls.folder, "mail-account.json")
        port_file = os.path.join(cls.folder, "mail-port")
        cls.server = subprocess.Popen(
            ["/usr/bin/python3", SCRIPT, "--cert", os.path.join(cls.folder, "server.pem"),
             "--key", os.path.join(cls.folder, "server-key.pem"), "--credentials", cls.credentials,
             "--maildir", cls.maildir, "--port", "0", "--port-file", port_file],
            stdout=subprocess.PIPE, text=True)
        # The server prints its line once it listens.
        line = cls.server.stdout.readline()
        if "listening" not in line:
            raise RuntimeError(f"mail server did not start: {line!r}")
        with open(port_file) as source:
            cls.port = int(source.read())
        with open(cls.credentials) as source:
            account = json.load(source)
        cls.user, cls.password = account["user"], account["password"]
        cls.tls = ssl.create_default_context(cafile=os.path.join(cls.folder, "ca.pem"))

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(timeout=10)

    def stored(self):
        return sorted(glob.glob(os.path.join(self.maildir, "*.eml")))

    def connect(self):
        smtp = smtplib.SMTP("127.0.0.1", self.port, timeout=10)
        smtp.ehlo("client.test")
        return smtp

    def test_credentials_file_is_private(self):
        self.assertEqual(os.stat(self.credentials).st_mode & 0o077, 0)

    def test_refuses_mail_before_starttls(self):
        before = self.stored()
        with self.connect() as smtp:
            code, _ = smtp.docmd("MAIL FROM:<operator@kavro.test>")
            self.assertEqual(code, 530)
            with self.assertRaises(smtplib.SMTPException):
                smtp.login(self.user, self.password)  # AUTH is not offered in the clear
        self.assertEqual(self.stored(), before)

    def test_refuses_mail_before_auth(self):
        before = self.stored()
        with self.connect() as smtp:
            smtp.starttls(context=self.tls)
            smtp.ehlo("client.test")
            code, _ = smtp.docmd("MAIL FROM:<operator@kavro.test>")
            self.assertEqual(code, 530)
        self.assertEqual(self.stored(), before)

    def test_refuses_a_wrong_password(self):
        with self.connect() as smtp:
            smtp.starttls(context=self.tls)
            smtp.ehlo("client.test")
            with self.assertRaises(smtplib.SMTPAuthenticationError) as refused:
                smtp.login(self.user, self.password + "x")
            self.assertEqual(refused.exception.smtp_code, 535)

    def test_stores_a_message_after_starttls_and_auth(self):
        before = self.stored()
        message = EmailMessage()
        message["From"] = self.user
        message["To"] = "ravi.sharma@example.in"
        message["Subject"] = "Margin update"
        message.set_content("Dear Ravi, your margin is ₹ 12500.")
        with self.connect() as smtp:
            smtp.starttls(context=self.tls)
            smtp.ehlo("client.test")
            smtp.login(self.user, self.password)
            refused = smtp.send_message(message)
            self.assertEqual(refused, {})
        after = self.stored()
        self.assertEqual(len(after), len(before) + 1)
        with open(after[-1], "rb") as source:
            stored = email.message_from_binary_file(source, policy=email.policy.default)
        self.assertEqual(stored["Subject"], "Margin update")
        self.assertEqual(stored["X-Envelope-To"], "ravi.sharma@example.in")
        self.assertEqual(stored.get_content().strip(), "Dear Ravi, your margin is ₹ 12500.")


if __name__ == "__main__":
    unittest.main(verbosity=2)
