/*
 * Delivers messages over one SMTP connection that is opened by the first send() and reused by the
 * next ones. ensureOpen() goes from greeting through STARTTLS to the login, then transaction()
 * runs once per message. Connection does the blocking socket work and turns every outcome into a
 * Reply, whose code 0 means that no usable answer came. A refused message is followed by RSET and
 * the session goes on; a lost or unusable connection goes through endSession(), whose result is
 * then given to every later message.
 */
#include "SmtpSession.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

#include <algorithm>

namespace {

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// Waits are cut into slices so that a stop is seen quickly.
constexpr int kSliceMs = 100;

// The message as the DATA phase carries it: a line that starts with "." gets
// another one in front, and the text ends with CRLF "." CRLF.
QByteArray dotStuffed(const QByteArray &message)
{
    QByteArray out;
    out.reserve(message.size() + message.size() / 512 + 8);
    // The search below looks for a dot behind a CRLF, so a dot at the very start needs its own
    // check.
    if (message.startsWith('.'))
        out += '.';
    qsizetype from = 0;
    while (true) {
        const qsizetype at = message.indexOf("\r\n.", from);
        if (at < 0)
            break;
        // Copies up to and including the dot, then adds the second one: "a CRLF .b" becomes "a
        // CRLF ..b". The search resumes behind the original dot, so the added one is not doubled
        // again.
        out.append(message.constData() + from, at + 3 - from);
        out += '.';
        from = at + 3;
    }
    out.append(message.constData() + from, message.size() - from);
    // The end mark is a dot alone on its line, so the text before it must end with a line break;
    // one that is already there is not repeated.
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    out += ".\r\n";
    return out;
}

QString sslErrorText(const QList<QSslError> &errors)
{
    QStringList texts;
    for (const QSslError &error : errors)
        texts.append(error.errorString());
    // Several certificates of a chain can fail for the same reason, which is then named once.
    texts.removeDuplicates();
    return texts.join(QStringLiteral("; "));
}

} // namespace

// ---- host text ------------------------------------------------------------

std::optional<SmtpEndpoint> SmtpEndpoint::parse(const QString &text)
{
    // An IPv6 address without brackets is taken whole, with the submission port: its last group
    // could not be told from a port. "::1" gives host "::1".
    if (const QHostAddress bare(text); !bare.isNull() && bare.protocol() == QAbstractSocket::IPv6Protocol)
        return SmtpEndpoint{text, SmtpAccount::kSubmissionPort};
    // Group 1 is an address in brackets, group 2 a name or IPv4 address, group 3 the port.
    // "[::1]:25" gives host "::1" and port 25; blanks, slashes and "@" are refused.
    static const QRegularExpression shape(QStringLiteral(
        "^(?:\\[([0-9A-Fa-f:.]+)\\]|([^\\s:/\\\\@\\[\\]?#]+))(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    SmtpEndpoint endpoint;
    if (!match.captured(1).isEmpty()) {
        endpoint.host = match.captured(1);
        if (QHostAddress(endpoint.host).protocol() != QAbstractSocket::IPv6Protocol)
            return std::nullopt;
    } else {
        // International names travel in their ASCII form; a label may hold
        // letters, digits and hyphens, not start or end with a hyphen.
        endpoint.host = QString::fromLatin1(QUrl::toAce(match.captured(2)));
        static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
        // An empty label fails the pattern too, so "a..b" and a name with a dot at its end are
        // refused. A label has at most 63 characters and the whole name 253, the limits of DNS.
        const QStringList labels = endpoint.host.split(u'.');
        if (endpoint.host.isEmpty() || endpoint.host.size() > 253 ||
            !std::all_of(labels.begin(), labels.end(), [](const QString &l) { return label.match(l).hasMatch(); }))
            return std::nullopt;
    }
    if (match.hasCaptured(3) && !match.captured(3).isEmpty()) {
        // At most five digits reach this point, so the conversion cannot overflow; 0 and 65536 to
        // 99999 are refused here.
        const int port = match.captured(3).toInt();
        if (port < 1 || port > 65535)
            return std::nullopt;
        endpoint.port = quint16(port);
    }
    return endpoint;
}

QString SmtpEndpoint::text() const
{
    // Brackets keep the colons of an IPv6 address apart from the one before the port, so parse()
    // can read the result back.
    const bool v6 = host.contains(u':');
    return (v6 ? u'[' + host + u']' : host) + u':' + QString::number(port);
}

// ---- one reply ------------------------------------------------------------

struct SmtpSession::Reply
{
    int code = 0;        // 0: no reply came; `text` says why
    QString text;        // "250 OK", continuation lines joined by blanks
    QStringList lines;   // every line without its code (the extensions of EHLO)

    bool answered() const { return code != 0; }
    // Includes the 3xx replies that ask for more input. Where only one code will do (220, 235,
    // 334, 354) the callers compare the code itself.
    bool positive() const { return code >= 200 && code < 400; }
    bool permanent() const { return code >= 500; }
    // 421: the server is closing the connection.
    bool closing() const { return code == 421; }
};

// ---- the socket -----------------------------------------------------------

class SmtpSession::Connection
{
public:
    Connection(const std::atomic<bool> &cancelled, int idleTimeoutSeconds)
        : m_cancelled(cancelled), m_idleSeconds(idleTimeoutSeconds)
    {
        // A server that ends TLS (close_notify) leaves the socket connected
        // until its own shutdown times out; the error is the only sign.
        QObject::connect(&m_socket, &QAbstractSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
            // A slice that runs out raises SocketTimeoutError as well; counting it as a break
            // would end a wait after the first quiet slice.
            if (error != QAbstractSocket::SocketTimeoutError)
                m_broken = true;
        });
    }

    // Drops the connection at once, unsent bytes included; an orderly end needs close() first.
    ~Connection() { m_socket.abort(); }

    // Connects in the clear; the error text otherwise.
    std::optional<QString> open(const SmtpEndpoint &endpoint)
    {
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket.connectToHost(endpoint.host, endpoint.port);
        if (!waitFor([this] { return m_socket.waitForConnected(kSliceMs); },
                     [this] { return m_socket.state() == QAbstractSocket::ConnectedState; })) {
            QString text = QStringLiteral("Could not connect to ") + endpoint.text();
            if (m_socket.error() == QAbstractSocket::HostNotFoundError)
                text += QStringLiteral(": the host name is not known");
            // A wait that gave up has its own reason, such as a stop by the operator, and that
            // goes before the general text.
            return m_failure.isEmpty() ? text : m_failure;
        }
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return std::nullopt;
    }

    // The TLS handshake over the open connection, checking the certificate
    // against `trust` and its name against `peerName`.
    std::optional<QString> secure(const QString &peerName, const QList<QSslCertificate> &trust)
    {
        // All of this must be set before the handshake starts. The given certificates replace the
        // default authorities, and VerifyPeer makes the handshake fail when the chain or the name
        // does not match.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(trust);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls.setProtocol(QSsl::SecureProtocols);
        m_socket.setSslConfiguration(tls);
        m_socket.setPeerVerifyName(peerName);
        m_socket.startClientEncryption();
        if (waitFor([this] { return m_socket.waitForEncrypted(kSliceMs); },
                    [this] { return m_socket.isEncrypted(); }))
            return std::nullopt;
        // Certificate errors come first because they say what is wrong with the server; without
        // any, the failure was a stop, a timeout or the socket's own error.
        const QString errors = sslErrorText(m_socket.sslHandshakeErrors());
        if (!errors.isEmpty())
            return QStringLiteral("The mail server's certificate was refused: ") + errors;
        return m_failure.isEmpty() ? QStringLiteral("The secure connection to the mail server failed: ") +
                                         m_socket.errorString()
                                   : m_failure;
    }

    // Sends one line and waits for its whole reply. The line must not hold a line break, or the
    // server would read two commands and the replies would no longer match; send() checks the
    // addresses for that.
    Reply command(const QByteArray &line)
    {
        if (!write(line + "\r\n"))
            return failed();
        return readReply();
    }

    Reply data(const QByteArray &message)
    {
        if (!write(dotStuffed(message)))
            return failed();
        return readReply();
    }

    // Reads lines until one has no hyphen behind its code. "250-host" and "250 STARTTLS" give code
    // 250, the lines "host" and "STARTTLS", and the text "250-host STARTTLS". A line that does not
    // start with a code from 200 to 599 makes the whole reply a failure.
    Reply readReply()
    {
        Reply reply;
        while (true) {
            const std::optional<QByteArray> line = readLine();
            if (!line)
                return failed();
            const QString text = QString::fromUtf8(*line).trimmed();
            bool numeric = false;
            const int code = text.left(3).toInt(&numeric);
            if (!numeric || code < 200 || code > 599)
                return failed(QStringLiteral("The mail server answered something that is not SMTP"));
            reply.lines.append(text.mid(4));
            reply.text += reply.text.isEmpty() ? text : u' ' + text.mid(4);
            // A bare "250" without text is a last line too; the size test keeps at(3) within the
            // string.
            if (text.size() <= 3 || text.at(3) != u'-') {
                reply.code = code;
                return reply;
            }
        }
    }

    // "[127.0.0.1]": the client's own address, as EHLO names it.
    QByteArray ownName() const
    {
        const QHostAddress local = m_socket.localAddress();
        // SMTP writes an IPv6 address literal with the tag "IPv6:" inside the brackets, an IPv4
        // one without a tag.
        const bool v6 = local.protocol() == QAbstractSocket::IPv6Protocol;
        return (v6 ? "[IPv6:" : "[") + local.toString().toLatin1() + ']';
    }

    void close()
    {
        m_socket.disconnectFromHost();
        // Waits at most a second for the other side, and not at all when the socket is already
        // unconnected.
        if (m_socket.state() != QAbstractSocket::UnconnectedState)
            m_socket.waitForDisconnected(kSliceMs * 10);
    }

private:
    // Repeats `step` (one slice of waiting) until `done`, a stop, a socket
    // error, or the idle time without progress.
    template<typename Step, typename Done>
    bool waitFor(Step step, Done done)
    {
        int idleMs = 0;
        // Testing `done` first means that a reply already received is still taken when a stop was
        // asked for or the socket has failed.
        while (!done()) {
            if (m_cancelled) {
                m_failure = QStringLiteral("The sending was stopped");
                return false;
            }
            if (m_broken)
                return done();
            // Progress sets the idle time back to zero, so only silence counts: with m_idleSeconds
            // at 30, 300 empty slices in a row end the wait, while a long message that keeps
            // moving may take longer.
            if (step())
                idleMs = 0;
            else if (m_broken || m_socket.state() == QAbstractSocket::UnconnectedState)
                return done();
            else if ((idleMs += kSliceMs) >= m_idleSeconds * 1000) {
                m_failure = QStringLiteral("No answer from the mail server within %1 s").arg(m_idleSeconds);
                return false;
            }
        }
        return true;
    }

    bool write(const QByteArray &bytes)
    {
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            return false;
        m_socket.write(bytes);
        // The wait also ends when the connection drops, so the state is tested again: only a
        // socket still connected with nothing left to write counts as written.
        return waitFor([this] { return m_socket.waitForBytesWritten(kSliceMs); },
                       [this] { return m_socket.bytesToWrite() == 0 || m_socket.state() != QAbstractSocket::ConnectedState; }) &&
               m_socket.state() == QAbstractSocket::ConnectedState;
    }

    std::optional<QByteArray> readLine()
    {
        // A break ends this wait as well, but a full line that arrived before it is still
        // returned; canReadLine() below decides.
        const bool complete = waitFor([this] { return m_socket.waitForReadyRead(kSliceMs); },
                                      [this] { return m_socket.canReadLine() || m_broken ||
                                                      m_socket.state() != QAbstractSocket::ConnectedState; });
        if (!complete || !m_socket.canReadLine())
            return std::nullopt;
        return m_socket.readLine(4096);
    }

    // Makes the unanswered Reply, with code 0. The text is the given reason, else the one left by
    // a wait, else that the server closed the connection.
    Reply failed(QString why = {})
    {
        if (!why.isEmpty())
            m_failure = std::move(why);
        Reply reply;
        reply.text = m_failure.isEmpty() ? QStringLiteral("The mail server closed the connection") : m_failure;
        return reply;
    }

    QSslSocket m_socket;
    // Refers to the session's own flag, so a stop asked for on another thread is seen in the
    // middle of a wait.
    const std::atomic<bool> &m_cancelled;
    int m_idleSeconds;
    QString m_failure; // set by a wait that ended without the socket failing
    bool m_broken = false;
};

// ---- the session ----------------------------------------------------------

SmtpSession::SmtpSession(SmtpAccount account, QList<QSslCertificate> trust)
    : m_account(std::move(account)), m_trust(std::move(trust))
{
}

// Says QUIT only on a connection that is still in use; after a stop there is no further exchange,
// and after endSession() there is no connection left. The answer to QUIT does not matter.
SmtpSession::~SmtpSession()
{
    if (m_connection && !m_cancelled) {
        m_connection->command("QUIT");
        m_connection->close();
    }
}

MailResult SmtpSession::endSession(QString reason)
{
    if (m_connection && !m_cancelled)
        m_connection->close();
    m_connection.reset();
    // Kept for send(), which returns it for every later message instead of connecting again. It is
    // not permanent: those messages were never offered to the server, so they can be sent in
    // another session.
    m_sessionOver = MailResult{false, std::move(reason), false, {}};
    return *m_sessionOver;
}

// Sorts a refusal: 421 means that the server is leaving and ends the session, any other code
// concerns this message alone. A 5xx is permanent, a 4xx may pass later.
MailResult SmtpSession::refusedMessage(const Reply &reply)
{
    if (reply.closing())
        return endSession(reply.text);
    return resetAfterRefusal({false, reply.text, reply.permanent(), {}});
}

MailResult SmtpSession::resetAfterRefusal(MailResult result)
{
    // RSET clears the sender and recipients the server has noted, which would otherwise get in the
    // way of the next MAIL FROM. If it goes unanswered the session ends, but this message keeps
    // the verdict it already had.
    const Reply reset = m_connection->command("RSET");
    if (!reset.answered() || reset.closing())
        endSession(reset.text);
    return result;
}

std::optional<MailResult> SmtpSession::ensureOpen()
{
    // Every failure below resets the connection through endSession(), so one that is present here
    // has been secured and logged in.
    if (m_connection)
        return std::nullopt;
    const std::optional<SmtpEndpoint> endpoint = SmtpEndpoint::parse(m_account.host);
    if (!endpoint)
        return endSession(QStringLiteral("The host is not a valid host[:port]: \"%1\"").arg(m_account.host));
    m_connection = std::make_unique<Connection>(m_cancelled, m_account.idleTimeoutSeconds);
    ++m_connections;
    if (const auto failure = m_connection->open(*endpoint))
        return endSession(*failure);

    const Reply greeting = m_connection->readReply();
    if (greeting.code != 220)
        return endSession(greeting.answered() ? QStringLiteral("The mail server refused the connection (%1)").arg(greeting.text)
                                              : greeting.text);
    const QByteArray ehlo = "EHLO " + m_connection->ownName();
    const Reply plain = m_connection->command(ehlo);
    if (!plain.positive())
        return endSession(plain.answered() ? QStringLiteral("The mail server refused EHLO (%1)").arg(plain.text) : plain.text);
    const bool offersTls = std::any_of(plain.lines.begin(), plain.lines.end(),
                                       [](const QString &line) { return line.compare(u"STARTTLS", Qt::CaseInsensitive) == 0; });
    // Without STARTTLS the login and the messages would cross the network in
    // the clear: nothing is sent.
    if (!offersTls)
        return endSession(QStringLiteral("The mail server does not offer STARTTLS: neither the login nor a message was sent"));
    const Reply starttls = m_connection->command("STARTTLS");
    if (starttls.code != 220)
        return endSession(starttls.answered() ? QStringLiteral("The mail server refused STARTTLS (%1)").arg(starttls.text)
                                              : starttls.text);
    if (const auto failure = m_connection->secure(endpoint->host, m_trust))
        return endSession(*failure);

    // EHLO is asked again because the first answer came in the clear and no longer counts after
    // the handshake; servers often list AUTH only now.
    const Reply secured = m_connection->command(ehlo);
    if (!secured.positive())
        return endSession(secured.answered() ? QStringLiteral("The mail server refused EHLO (%1)").arg(secured.text) : secured.text);
    QStringList mechanisms;
    for (const QString &line : secured.lines) {
        // "AUTH PLAIN LOGIN" gives the two mechanisms PLAIN and LOGIN, in capitals for the
        // comparison in logIn().
        if (line.startsWith(u"AUTH ", Qt::CaseInsensitive))
            mechanisms += line.mid(5).toUpper().split(u' ', Qt::SkipEmptyParts);
    }
    return logIn(mechanisms);
}

std::optional<MailResult> SmtpSession::logIn(const QStringList &mechanisms)
{
    QByteArray user = m_account.user.toUtf8();
    QByteArray password = m_account.password.toUtf8();
    Reply reply;
    // PLAIN goes first as it needs one exchange: an empty authorisation identity, the user and the
    // password, separated by zero bytes, in base64.
    if (mechanisms.contains(u"PLAIN")) {
        QByteArray token = ('\0' + user + '\0' + password).toBase64();
        reply = m_connection->command("AUTH PLAIN " + token);
        token.fill('\0');
    } else if (mechanisms.contains(u"LOGIN")) {
        reply = m_connection->command("AUTH LOGIN");
        // LOGIN asks with 334 for the user and again for the password. Any other code skips the
        // remaining steps, and its reply is judged below.
        if (reply.code == 334)
            reply = m_connection->command(user.toBase64());
        if (reply.code == 334) {
            QByteArray token = password.toBase64();
            reply = m_connection->command(token);
            token.fill('\0');
        }
    } else {
        password.fill('\0');
        return endSession(QStringLiteral("The mail server offers no login method this console speaks (PLAIN or LOGIN)"));
    }
    password.fill('\0');
    // Only 235 means logged in; a further 334 is a positive reply but not a finished login.
    if (reply.code == 235)
        return std::nullopt;
    return endSession(reply.answered() ? QStringLiteral("The mail server refused the login (%1)").arg(reply.text)
                                       : reply.text);
}

MailResult SmtpSession::send(const QString &sender, const QStringList &recipients, const QByteArray &message)
{
    // An address with a line break could add an SMTP command: never sent.
    for (const QString &address : recipients) {
        if (holdsLineBreak(address))
            return {false, QStringLiteral("The address holds a line break and was refused"), true, {}};
    }
    // Both address checks come before the session's state, so a bad address is reported as
    // permanent even when the session is already over, and without any network traffic.
    if (holdsLineBreak(sender))
        return {false, QStringLiteral("The sender address holds a line break and was refused"), true, {}};
    if (m_sessionOver)
        return *m_sessionOver;
    if (m_cancelled)
        return endSession(QStringLiteral("The sending was stopped"));
    if (const std::optional<MailResult> failure = ensureOpen())
        return *failure;
    return transaction(sender, recipients, message);
}

// Runs MAIL, RCPT, DATA and the message text in the order SMTP demands. Each step either goes on
// or leaves the session ready for the next message, by RSET, or over.
MailResult SmtpSession::transaction(const QString &sender, const QStringList &recipients, const QByteArray &message)
{
    const Reply from = m_connection->command("MAIL FROM:<" + sender.toUtf8() + '>');
    if (!from.answered())
        return endSession(from.text);
    if (!from.positive())
        return refusedMessage(from);

    QList<MailResult::Refusal> refused;
    for (const QString &recipient : recipients) {
        const Reply to = m_connection->command("RCPT TO:<" + recipient.toUtf8() + '>');
        if (!to.answered() || to.closing())
            return endSession(to.text);
        // One refused recipient does not stop the others: the message goes out as long as at least
        // one is accepted.
        if (!to.positive())
            refused.append({recipient, to.text, to.permanent()});
    }
    // True for an empty list as well, which gives "No recipient" as a permanent failure.
    if (refused.size() == recipients.size()) {
        // Permanent only if every refusal is: replies 550 and 450 leave the message open for
        // another try, since the second recipient may be accepted later.
        const bool permanent = std::all_of(refused.begin(), refused.end(),
                                           [](const MailResult::Refusal &r) { return r.permanent; });
        return resetAfterRefusal({false, refused.isEmpty() ? QStringLiteral("No recipient") : refused.first().reply,
                                  permanent, refused});
    }

    const Reply data = m_connection->command("DATA");
    if (!data.answered())
        return endSession(data.text);
    if (data.code != 354) {
        MailResult result = refusedMessage(data);
        // refusedMessage() knows only the last reply, so the recipients refused earlier are added
        // here.
        result.refused = refused;
        return result;
    }
    const Reply done = m_connection->data(message);
    // The message went out whole but no verdict came: it may have arrived,
    // so it is not offered for sending again.
    if (!done.answered()) {
        // Only this copy is marked permanent. The result stored by endSession() stays as it was,
        // so later messages, which were never handed over, may still be sent again.
        MailResult result = endSession(done.text);
        result.report += QStringLiteral(" before confirming the message; it may have been delivered");
        result.permanent = true;
        return result;
    }
    if (!done.positive()) {
        MailResult result = refusedMessage(done);
        result.refused = refused;
        return result;
    }
    // Sent even if some recipients were refused; the caller finds those in the list.
    return {true, done.text, false, refused};
}
