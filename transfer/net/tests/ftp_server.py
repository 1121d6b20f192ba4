# Loopback FTP server for the tests: serves the folder given as the first argument to the user "user"
# with the password "secret" on 127.0.0.1, prints its port, and stops when its input closes.
import logging
import os
import sys
import threading

sys.path.insert(0, "/usr/lib/python3/dist-packages")  # Debian's pyftpdlib under any python3
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

logging.disable(logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user("user", "secret", sys.argv[1], perm="elradfmwMT")
FTPHandler.authorizer = authorizer
FTPHandler.permit_foreign_addresses = False
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.socket.getsockname()[1], flush=True)


def wait_for_close():
    sys.stdin.read()
    os._exit(0)


threading.Thread(target=wait_for_close, daemon=True).start()
server.serve_forever()
