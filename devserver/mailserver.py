#!/usr/bin/python3
"""Demo mail server for KAVRO-TOOL: SMTP submission on loopback that requires
STARTTLS and then AUTH (PLAIN or LOGIN) before it accepts a message, and stores
every accepted message as an .eml file.

Run with Debian's own python3 (python3-aiosmtpd):

    /usr/bin/python3 mailserver.py --cert server.pem --key server-key.pem \
        --credentials mail-account.json --maildir mail [--port 0] [--port-file mail-port]
        [--refuse-recipient ADDRESS ...] [--defer-recipient ADDRESS ...]
        [--drop-at-recipient ADDRESS ...] [--drop-after-data] [--discard] [--journal FILE]
        [--no-starttls]

The credentials file holds {"user": ..., "password": ...}; when it does not
exist a demo account with a random password is made (readable by the owner
only). Port 0 picks a free port, printed and written to --port-file.

For tests of a client's failure handling: --refuse-recipient answers RCPT for
that address with 550, --defer-recipient with 451 (try later);
--drop-at-recipient closes the connection when RCPT names that address (as a
server or network that goes away mid-sending); --drop-after-data stores each
message and closes the connection before its reply. --discard accepts messages
without storing them (benchmarks). --journal appends one line per connection
and per command verb the clients send ("connect", "EHLO", "STARTTLS", "AUTH",
"MAIL", "RCPT", "RSET", "DATA", "QUIT"; never their arguments).
--no-starttls serves without TLS and takes AUTH in the clear: a server that
a careful client must refuse to log in to.
"""

import argparse
import asyncio
import datetime
import functools
import hmac
import json
import os
import secrets
import signal
import ssl
import sys
import tempfile
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

DEMO_USER = "operator@kavro.test"

# aiosmtpd 1.4 warns about its own use of Session.login_data after a login.
warnings.filterwarnings("ignore", message="Session.login_data")


def load_credentials(path):
    if not os.path.exists(path):
        account = {"user": DEMO_USER, "password": secrets.token_urlsafe(18)}
        write_whole(path, json.dumps(account, indent=2).encode(), private=True)
    with open(path, encoding="utf-8") as source:
        account = json.load(source)
    return account["user"], account["password"]


def write_whole(path, content, private=False):
    """Writes a file whole: a temporary file in the same folder, then a rename."""
    folder = os.path.dirname(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".tmp-")
    try:
        with os.fdopen(handle, "wb") as target:
            target.write(content)
            target.flush()
            os.fsync(target.fileno())
        if not private:
            os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


class Authenticator:
    def __init__(self, user, password):
        self._user = user.encode()
        self._password = password.encode()

    def __call__(self, server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and hmac.compare_digest(auth_data.login, self._user)
              and hmac.compare_digest(auth_data.password, self._password))
        return AuthResult(success=ok, handled=False)


class MaildirHandler:
    """Stores each accepted message as <maildir>/<time>-<n>.eml."""

    def __init__(self, maildir, refused=(), deferred=(), dropping=(), discard=False, drop_after_data=False):
        self._maildir = maildir
        self._drop_after_data = drop_after_data
        self._discard = discard
        self._count = 0
        self._refused = {address.lower() for address in refused}
        self._deferred = {address.lower() for address in deferred}
        self._dropping = {address.lower() for address in dropping}

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self._dropping:
            server.transport.close()
            return "421 4.4.2 connection dropped"
        if address.lower() in self._refused:
            return f"550 5.1.1 <{address}>: recipient refused"
        if address.lower() in self._deferred:
            return f"451 4.3.0 <{address}>: try again later"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self._count += 1
        if self._discard:
            return "250 Message accepted for delivery"
        stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%Y%m%dT%H%M%S%f")
        name = os.path.join(self._maildir, f"{stamp}-{self._count:04d}.eml")
        header = (f"X-Envelope-From: {envelope.mail_from}\r\n"
                  f"X-Envelope-To: {', '.join(envelope.rcpt_tos)}\r\n").encode()
        write_whole(name, header + envelope.original_content)
        print(f"mailserver: stored {os.path.basename(name)} for {', '.join(envelope.rcpt_tos)}", flush=True)
        if self._drop_after_data:
            server.transport.close()
        return "250 Message accepted for delivery"


class JournalledSMTP(SMTP):
    """Notes each connection and each command verb in the journal file."""

    journal = None

    def _note(self, word):
        if self.journal:
            with open(self.journal, "a", encoding="utf-8") as target:
                target.write(word + "\n")

    def connection_made(self, transport):
        # Called again over TLS after STARTTLS: one connection, one line.
        if not getattr(self, "_noted_connect", False):
            self._noted_connect = True
            self._note("connect")
        super().connection_made(transport)

def _journalled(verb):
    original = getattr(SMTP, "smtp_" + verb)

    @functools.wraps(original)
    async def method(self, arg):
        self._note(verb)
        return await original(self, arg)

    return method


for _verb in ("EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "RSET", "DATA", "QUIT", "NOOP"):
    setattr(JournalledSMTP, "smtp_" + _verb, _journalled(_verb))


async def serve(args):
    user, password = load_credentials(args.credentials)
    os.makedirs(args.maildir, exist_ok=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    handler = MaildirHandler(args.maildir, args.refuse_recipient, args.defer_recipient,
                             args.drop_at_recipient, args.discard, args.drop_after_data)
    authenticator = Authenticator(user, password)
    JournalledSMTP.journal = args.journal
    secure = not args.no_starttls

    def factory():
        return JournalledSMTP(handler, hostname="localhost", tls_context=context if secure else None,
                              require_starttls=secure, auth_required=True, auth_require_tls=secure,
                              authenticator=authenticator)

    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, host=args.host, port=args.port)
    port = server.sockets[0].getsockname()[1]
    if args.port_file:
        write_whole(args.port_file, f"{port}\n".encode())
    print(f"mailserver: listening on {args.host}:{port}, "
          f"{'STARTTLS and AUTH required' if secure else 'no STARTTLS, AUTH in the clear'}, mail in {args.maildir}",
          flush=True)

    stop = asyncio.Event()
    for sig in (signal.SIGINT, signal.SIGTERM):
        loop.add_signal_handler(sig, stop.set)
    await stop.wait()
    server.close()
    await server.wait_closed()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--credentials", required=True)
    parser.add_argument("--maildir", required=True)
    parser.add_argument("--refuse-recipient", action="append", default=[])
    parser.add_argument("--drop-at-recipient", action="append", default=[])
    parser.add_argument("--defer-recipient", action="append", default=[])
    parser.add_argument("--drop-after-data", action="store_true")
    parser.add_argument("--discard", action="store_true")
    parser.add_argument("--journal")
    parser.add_argument("--no-starttls", action="store_true")
    args = parser.parse_args()
    asyncio.run(serve(args))
    return 0


if __name__ == "__main__":
    sys.exit(main())
