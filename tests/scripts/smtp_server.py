"""An SMTP server of a test's own, on loopback, built on the distribution's aiosmtpd: STARTTLS
with the certificate given, the one account LOGIN/PASSWORD required (over TLS only), and every
address whose local part is "inconnu" refused as an unknown user; a mail to an address whose local
part is "muet" is kept, but the end of its data is never answered (the server holds its final
reply). It listens on a port the system chooses, which it writes to FOLDER/port once it accepts
connections, and keeps each mail it takes in FOLDER/mail-N.txt: the lines "tls: yes|no",
"login: ...", "from: ...", one "to: ..." a recipient, an empty line, then the bytes it received
after DATA. It ends on SIGTERM, and by itself once the process WATCHED (when given) is gone, so
that a test that dies leaves no server behind.

    smtp_server.py FOLDER CERTIFICATE KEY LOGIN PASSWORD [WATCHED]
"""
import asyncio
import os
import signal
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Keeper:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.split("@")[0].lower() == "inconnu":
            return "550 5.1.1 <%s>: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        head = [
            "tls: " + ("yes" if session.ssl is not None else "no"),
            "login: " + (getattr(session, "rz_login", b"").decode()),
            "from: " + envelope.mail_from,
        ]
        head += ["to: " + to for to in envelope.rcpt_tos]
        name = os.path.join(self.folder, "mail-%d.txt" % self.count)
        with open(name + ".part", "wb") as out:
            out.write(("\n".join(head) + "\n\n").encode())
            out.write(envelope.original_content)
        os.rename(name + ".part", name)
        if any(to.split("@")[0].lower() == "muet" for to in envelope.rcpt_tos):
            # Until the client goes away (the task is then cancelled) or the server ends.
            await asyncio.Event().wait()
        return "250 Message accepted"


def main():
    folder, certificate, key, login, password = sys.argv[1:6]
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(certificate, key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == login.encode()
              and auth_data.password == password.encode())
        if ok:
            session.rz_login = auth_data.login
        return AuthResult(success=ok, handled=False)

    keeper = Keeper(folder)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        return SMTP(keeper, hostname="smtp.test", tls_context=context, require_starttls=True,
                    auth_required=True, auth_require_tls=True, authenticator=authenticator)

    server = loop.run_until_complete(loop.create_server(factory, host="127.0.0.1", port=0))
    port = server.sockets[0].getsockname()[1]
    with open(os.path.join(folder, "port.part"), "w") as out:
        out.write("%d\n" % port)
    os.rename(os.path.join(folder, "port.part"), os.path.join(folder, "port"))
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, loop.stop)
    if len(sys.argv) > 6:
        watched = int(sys.argv[6])

        def watch():
            try:
                os.kill(watched, 0)
            except ProcessLookupError:
                loop.stop()
                return
            loop.call_later(1.0, watch)

        watch()
    loop.run_forever()
    server.close()
    loop.run_until_complete(server.wait_closed())


if __name__ == "__main__":
    main()
