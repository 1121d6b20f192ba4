# Loopback SMTP sink for the tests: takes mail on 127.0.0.1, prints its port, and stops when its input
# closes. Every message is written to the folder given as the first argument as N.eml (the bytes as they
# arrived, dots unstuffed) and N.env (the sender, then one receiver a line). AUTH PLAIN/LOGIN accepts
# "user" with "secret" without TLS; every login that arrives is added to auth.log as "name:password". The second argument picks a fault: "data451" answers DATA with 451,
# "badrcpt" refuses every receiver whose address starts with "bad", "final554" refuses the finished data,
# "tls" offers STARTTLS with the certificate and key in the folder (cert.pem, key.pem) and requires it,
# "enhanced" offers ENHANCEDSTATUSCODES and accepts the data with 2.6.0. Each EHLO name is added to ehlo.log.
import asyncio
import os
import socket
import ssl
import sys
import logging
import threading
import warnings

sys.path.insert(0, "/usr/lib/python3/dist-packages")  # Debian's aiosmtpd under any python3
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, syntax

logging.disable(logging.CRITICAL)
warnings.simplefilter("ignore")

folder = sys.argv[1]
mode = sys.argv[2] if len(sys.argv) > 2 else ""
count = 0


class Handler:
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        with open(os.path.join(folder, "ehlo.log"), "a") as f:
            f.write(hostname + "\n")
        if mode == "enhanced":
            responses.insert(-1, "250-ENHANCEDSTATUSCODES")
        return responses

    async def handle_RCPT(self, server, session, envelope, address, options):
        if mode == "badrcpt" and address.startswith("bad"):
            return "550 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        global count
        if mode == "final554":
            return "554 Message refused"
        count += 1
        with open(os.path.join(folder, f"{count}.eml"), "wb") as f:
            f.write(envelope.original_content)
        with open(os.path.join(folder, f"{count}.env"), "w") as f:
            f.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        return ("250 2.6.0 " if mode == "enhanced" else "250 ") + "Message accepted for delivery"


class Sink(SMTP):
    @syntax("DATA")
    async def smtp_DATA(self, arg):
        if mode == "data451":
            await self.push("451 Requested action aborted: local error")
            return
        await super().smtp_DATA(arg)


def authenticate(server, session, envelope, mechanism, auth_data):
    with open(os.path.join(folder, "auth.log"), "ab") as f:
        f.write(auth_data.login + b":" + auth_data.password + b"\n")
    ok = auth_data.login == b"user" and auth_data.password == b"secret"
    return AuthResult(success=ok, handled=False)


class SinkController(Controller):
    def factory(self):
        kwargs = dict(authenticator=authenticate, auth_require_tls=False)
        if mode == "tls":
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem"))
            kwargs.update(tls_context=context, require_starttls=True, auth_require_tls=True)
        return Sink(self.handler, **kwargs)


probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
controller = SinkController(Handler(), hostname="127.0.0.1", port=port)
controller.start()
print(port, flush=True)
sys.stdin.read()
controller.stop()
os._exit(0)
