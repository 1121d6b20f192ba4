# Loopback FTP server for the tests: serves the folder given as the first argument to the user "user"
# with the password "secret" on 127.0.0.1, prints its port, and stops when its input closes. The second
# argument is "-" or a folder of the peer's own: with a cert.pem there (certificate and key) the server
# offers AUTH TLS, and every command's name is appended to commands.log there as it arrives (with the
# "TLS" line once the control connection is secured), so tests can tell what went out in the clear.
import logging
import os
import sys
import threading

sys.path.insert(0, "/usr/lib/python3/dist-packages")  # Debian's pyftpdlib under any python3
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

logging.disable(logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user("user", "secret", sys.argv[1], perm="elradfmwMT")

peer = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] != "-" else None
cert = os.path.join(peer, "cert.pem") if peer else None
base = TLS_FTPHandler if cert and os.path.exists(cert) else FTPHandler
log = open(os.path.join(peer, "commands.log"), "a", buffering=1) if peer else None


class DataHandler(TLS_DTPHandler):
    # Clients may secure the data connection before they send the transfer command; the stock handler
    # closes a data connection that is readable that early.
    def readable(self):
        if self._ssl_requested and not self.receive and not self._initialized:
            return self._ssl_accepting
        return super().readable()


class Handler(base):
    def pre_process_command(self, line, cmd, arg):
        if log:
            log.write(cmd + "\n")
        super().pre_process_command(line, cmd, arg)

    def handle_ssl_established(self):
        if log:
            log.write("TLS\n")
        super().handle_ssl_established()


Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0.1  # refused logins answer at once
Handler.permit_foreign_addresses = False
if base is TLS_FTPHandler:
    from OpenSSL import SSL

    context = SSL.Context(SSL.TLS_SERVER_METHOD)
    context.use_certificate_chain_file(cert)
    context.use_privatekey_file(cert)
    # Clients resume the control connection's session on the data connection.
    context.set_session_id(b"zf-ftp-test")
    Handler.certfile = cert
    Handler.ssl_context = context
    Handler.dtp_handler = DataHandler
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)


def wait_for_close():
    sys.stdin.read()
    os._exit(0)


threading.Thread(target=wait_for_close, daemon=True).start()
server.serve_forever()
