/*
 * Runs an HTTP server on libmicrohttpd behind a gate. The gate listens, checks each first request
 * head and hands the accepted socket to the daemon with the byte count it found. That count waits
 * in handedOver_ until the daemon's connection-start notification moves it into an
 * HttpServedConnection. For each request, begin makes an Exchange holding the raw target. On its
 * first call, handle opens the head and chooses a handler; later calls pass body chunks to
 * consume, and the last call queues the handler's answer. end then frees the exchange and, on a
 * connection that stays open, waits for the next head and checks it.
 */
#include "platform/net/HttpServer.h"

#include "platform/net/ConnectionShares.h"
#include "platform/net/HttpConnectionDeadlines.h"
#include "platform/net/HttpConnectionGate.h"
#include "platform/net/HttpServedConnection.h"
#include "platform/net/MultipartParser.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

namespace {
// Nice value of the server's threads: background work that yields to the interface.
constexpr int backgroundNice = 10;
// Each connection reads the body in chunks of up to about this size.
constexpr size_t connectionMemory = 256 * 1024;
// A connection's thread runs the handlers, which keep little on the stack.
constexpr size_t connectionStack = 512 * 1024;

// respond moves the response out, so only its first call gets it.
class FixedAnswer final : public HttpRequestHandler {
public:
    explicit FixedAnswer(HttpResponse response)
        : response_(std::move(response))
    { }
    HttpResponse respond(const HttpRequest&) override { return std::move(response_); }

private:
    HttpResponse response_;
};

// Lets a plain Handler use the factory path: each request gets its own wrapper, holding a copy of
// the function.
class FunctionHandler final : public HttpRequestHandler {
public:
    explicit FunctionHandler(HttpServer::Handler handler)
        : handler_(std::move(handler))
    { }
    HttpResponse respond(const HttpRequest& request) override { return handler_(request); }

private:
    HttpServer::Handler handler_;
};

MHD_Result collectHeader(void* headers, MHD_ValueKind, const char* name, const char* value)
{
    // A header without a value is stored with an empty one.
    static_cast<QList<HttpHeader>*>(headers)->append(HttpHeader { QByteArray(name), QByteArray(value ? value : "") });
    // MHD_YES goes on to the next header, so every header is collected in order.
    return MHD_YES;
}

// The bytes of a stream body that the connection has not taken yet.
struct PendingStream {
    // pending keeps what is left of a chunk from next() that did not fit in one call, since
    // libmicrohttpd asks for at most max bytes at a time.
    HttpStreamBody body;
    QByteArray pending;
};

ssize_t readStream(void* cls, uint64_t position, char* buffer, size_t max)
{
    auto* stream = static_cast<PendingStream*>(cls);
    // next() is called only once the chunk before it is used up.
    if (stream->pending.isEmpty()) {
        const std::optional<QByteArray> next = stream->body.next();
        if (!next)
            return MHD_CONTENT_READER_END_WITH_ERROR;
        // A body shorter than its stated length breaks the connection off: the client could
        // otherwise only wait for the rest.
        if (next->isEmpty())
            return stream->body.size && position < quint64(*stream->body.size) ? MHD_CONTENT_READER_END_WITH_ERROR
                                                                               : MHD_CONTENT_READER_END_OF_STREAM;
        stream->pending = *next;
    }
    // With 50000 bytes pending and a max of 32768, 32768 are copied and 17232 stay for the next
    // call.
    const qsizetype taken = std::min(stream->pending.size(), qsizetype(max));
    std::memcpy(buffer, stream->pending.constData(), size_t(taken));
    stream->pending.remove(0, taken);
    return ssize_t(taken);
}

MHD_Response* makeResponse(HttpResponse& response)
{
    MHD_Response* made = nullptr;
    // A stream comes first, then an open file, then the byte body.
    if (response.stream) {
        const uint64_t size = response.stream->size ? uint64_t(*response.stream->size) : MHD_SIZE_UNKNOWN;
        // From here the response's free callback owns the stream state; it is deleted here only
        // when no response was made.
        auto* stream = new PendingStream { std::move(*response.stream), {} };
        made = MHD_create_response_from_callback(
            size, 32 * 1024, &readStream, stream, [](void* cls) { delete static_cast<PendingStream*>(cls); });
        if (!made)
            delete stream;
    } else if (response.file.isOpen()) {
        const qint64 size = response.file.size();
        // The descriptor passes to the response; it is closed here only when that response could
        // not be made.
        const int fd = response.file.release();
        made = MHD_create_response_from_fd64(uint64_t(size), fd);
        if (!made)
            ::close(fd);
    } else {
        // MUST_COPY makes libmicrohttpd keep its own copy, so response.body need not outlive the
        // call.
        made = MHD_create_response_from_buffer(
            size_t(response.body.size()), response.body.data(), MHD_RESPMEM_MUST_COPY);
    }
    if (!made)
        return nullptr;
    // One header that cannot be added fails the whole response, which queue then replaces with a
    // 500.
    for (const HttpHeader& header : response.headers) {
        // Refused for a value that would break the header block (a line break, for instance).
        if (MHD_add_response_header(made, header.name.constData(), header.value.constData()) != MHD_YES) {
            MHD_destroy_response(made);
            return nullptr;
        }
    }
    return made;
}

// Whether the client lets the connection carry its next request.
bool clientKeepsConnection(const HttpRequest& request)
{
    // Only HTTP/1.1 may keep the connection; an HTTP/1.0 request is always answered with a close.
    if (request.version != "HTTP/1.1")
        return false;
    // "Connection: Close" is lowered to "close", which matches.
    return std::none_of(request.headers.cbegin(), request.headers.cend(), [](const HttpHeader& header) {
        return header.name.compare("Connection", Qt::CaseInsensitive) == 0
            && header.value.toLower().split(',').contains("close");
    });
}

MHD_Result queue(MHD_Connection* connection, HttpResponse response)
{
    MHD_Response* made = makeResponse(response);
    int status = response.status;
    // A response that cannot be made is replaced by a bare 500.
    if (!made) {
        HttpResponse failure = HttpResponse::empty(500);
        made = makeResponse(failure);
        status = failure.status;
    }
    // MHD_NO goes back to libmicrohttpd as the handler's result, which closes the connection.
    if (!made)
        return MHD_NO;
    const MHD_Result queued = MHD_queue_response(connection, unsigned(status), made);
    // The queued response keeps its own reference, so this handle can be dropped at once.
    MHD_destroy_response(made);
    return queued;
}
} // namespace

// What the server keeps of one request between libmicrohttpd's calls.
struct HttpServerCallbacks {
    // Lives from begin to end, one per request, on the connection's thread.
    struct Exchange {
        HttpConnectionDeadlines& deadlines;
        HttpServedConnection& served;
        HttpConnectionDeadlines::Connection* connection;
        HttpRequest request;
        std::unique_ptr<HttpRequestHandler> handler;
        std::optional<MultipartParser> parser;
        bool opened = false;
        // Once set, the body is no longer kept, though it is still read, and the answer is a 413.
        bool bodyTooLarge = false;
        bool keepsConnection = false;

        void consume(const char* data, size_t size)
        {
            // Every chunk counts towards the body deadline's progress, dropped chunks included.
            deadlines.bodyReceived(connection, qsizetype(size));
            if (parser) {
                parser->feed(data, qsizetype(size));
            } else if (!bodyTooLarge) {
                // When the buffered body plus this chunk would pass maximumBufferedBody, what was
                // kept is cleared so it does not hold memory.
                if (request.body.size() + qsizetype(size) > HttpServer::maximumBufferedBody) {
                    bodyTooLarge = true;
                    request.body.clear();
                } else {
                    request.body.append(data, qsizetype(size));
                }
            }
        }

        HttpResponse finish()
        {
            // The deadline moves from receiving the body to answering.
            deadlines.answering(connection);
            if (bodyTooLarge)
                return HttpResponse::empty(413);
            if (parser)
                request.multipart
                    = parser->finish() ? HttpRequest::Multipart::Complete : HttpRequest::Multipart::Malformed;
            HttpResponse response = handler->respond(request);
            // Both are needed: framing that leaves room for another request (no chunked body), and
            // a client that asks to keep the connection.
            keepsConnection = served.mayCarryAnother() && clientKeepsConnection(request);
            // This answer tells the client that the connection closes after it.
            if (!keepsConnection)
                response.headers.append(HttpHeader { "Connection", "close" });
            return response;
        }
    };

    static void connectionChanged(
        void* serverPointer, MHD_Connection* connection, void** socketContext, MHD_ConnectionNotificationCode code)
    {
        auto& server = *static_cast<HttpServer*>(serverPointer);
        // The gate's byte count is taken once; a socket with no entry gets none, and so carries
        // only one request.
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            const int socket = info ? info->connect_fd : -1;
            *socketContext = new HttpServedConnection(socket, server.takeHandedOver(socket), *server.deadlines_);
            return;
        }
        // Any other code is the close: the served connection goes first, then the client's IPv4
        // share is given back.
        delete static_cast<HttpServedConnection*>(*socketContext);
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        if (info && info->client_addr && info->client_addr->sa_family == AF_INET)
            server.shares_->release(ntohl(reinterpret_cast<const sockaddr_in*>(info->client_addr)->sin_addr.s_addr));
    }

    // The request target as written, before libmicrohttpd decodes it.
    static void* begin(void* serverPointer, const char* target, MHD_Connection* connection)
    {
        // connectionChanged set this context when the connection started, before any request.
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        auto& served = *static_cast<HttpServedConnection*>(info->socket_context);
        auto* exchange
            = new Exchange { *static_cast<HttpServer*>(serverPointer)->deadlines_, served, served.deadline() };
        exchange->request.target = target;
        return exchange;
    }

    static MHD_Result handle(void* serverPointer, MHD_Connection* connection, const char*, const char* method,
        const char* version, const char* uploadData, size_t* uploadDataSize, void** context)
    {
        auto* exchange = static_cast<Exchange*>(*context);
        // The first call carries only the head; answering MHD_YES without queueing lets
        // libmicrohttpd go on to read the body.
        if (!exchange->opened) {
            // Only a head sent before the answer to the request before it comes unchecked.
            if (!exchange->served.takeCheckedHead())
                return MHD_NO;
            exchange->opened = true;
            exchange->deadlines.headReceived(exchange->connection);
            open(*static_cast<const HttpServer*>(serverPointer), *exchange, connection, method, version);
            return MHD_YES;
        }
        // Setting the size to 0 tells libmicrohttpd that the whole chunk was used.
        if (*uploadDataSize > 0) {
            exchange->consume(uploadData, *uploadDataSize);
            *uploadDataSize = 0;
            return MHD_YES;
        }
        // A later call with no data means that the body has ended.
        return queue(connection, exchange->finish());
    }

    static void end(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode code)
    {
        auto* exchange = static_cast<Exchange*>(*context);
        *context = nullptr;
        // No exchange means there is nothing to free.
        if (!exchange)
            return;
        HttpServedConnection& served = exchange->served;
        // Waiting only follows a completed answer on a connection that stays open.
        const bool awaitNext = code == MHD_REQUEST_TERMINATED_COMPLETED_OK && exchange->keepsConnection;
        // The handler ends with its request, not when the next one comes.
        delete exchange;
        // This blocks the connection's own thread until the next head has come sound or the
        // connection has ended.
        if (awaitNext)
            served.awaitNextHead();
    }

    // Takes the request's head, which the gate has found sound, and makes its handler.
    static void open(const HttpServer& server, Exchange& exchange, MHD_Connection* connection, const char* method,
        const char* version)
    {
        HttpRequest& request = exchange.request;
        request.method = method;
        request.version = version;
        const qsizetype question = request.target.indexOf('?');
        // "/a?b=1" gives the path "/a".
        request.path = question < 0 ? request.target : request.target.first(question);
        request.query = queryItems(request.target);
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &collectHeader, &request.headers);
        exchange.handler = server.handlerFor(request);
        if (const auto contentType = request.header("Content-Type")) {
            // With a multipart boundary, the parts go to the handler as they arrive instead of
            // into request.body.
            if (const auto boundary = MultipartParser::boundary(*contentType))
                exchange.parser.emplace(*boundary, *exchange.handler);
        }
    }
};

HttpServer::HttpServer(HttpServerSettings settings)
    : settings_(settings)
{ }

HttpServer::~HttpServer()
{
    stop();
}

void HttpServer::addHandler(const QByteArray& path, Handler handler)
{
    addStreamingHandler(path,
        [handler = std::move(handler)](const HttpRequest&) { return std::make_unique<FunctionHandler>(handler); });
}

void HttpServer::addStreamingHandler(const QByteArray& path, HandlerFactory factory)
{
    // A second handler for the same path replaces the first.
    routes_[path] = std::move(factory);
}

std::unique_ptr<HttpRequestHandler> HttpServer::handlerFor(const HttpRequest& head) const
{
    // The guard may answer any request, on any path, before the routes are looked at.
    if (guard_) {
        if (auto answer = guard_(head))
            return std::make_unique<FixedAnswer>(std::move(*answer));
    }
    // Paths must match exactly, so "/a/" is not "/a"; an unknown path gets a 404.
    const auto route = routes_.find(head.path);
    if (route == routes_.end())
        return std::make_unique<FixedAnswer>(HttpResponse::empty(404));
    return route->second(head);
}

bool HttpServer::start(const QHostAddress& address, quint16 port)
{
    // A running server is stopped first, so start can also restart.
    stop();
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    // Only IPv4 is served, which also matches the IPv4-only release of shares.
    if (!isIPv4)
        return false;
    sockaddr_in socketAddress {};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = htonl(ipv4);

    // Threads take their nice value from the thread that makes them: the daemon and the gate are
    // started from a short-lived thread at background priority, so their threads and those of the
    // connections run there too. The gate listens; the daemon takes the connections it hands on.
    std::thread([&] {
        ::setpriority(PRIO_PROCESS, 0, backgroundNice);
        deadlines_ = std::make_unique<HttpConnectionDeadlines>(
            settings_.headTimeout, settings_.bodyTimeout, settings_.bodyProgressBytes);
        shares_ = std::make_unique<ConnectionShares>(settings_.connectionLimit, settings_.perClientConnectionLimit);
        // No listen socket, since the gate listens; a thread for each connection lets
        // awaitNextHead block on its own thread.
        daemon_ = MHD_start_daemon(MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ITC | MHD_USE_THREAD_PER_CONNECTION
                | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL,
            0, nullptr, nullptr, &HttpServerCallbacks::handle, this, MHD_OPTION_NOTIFY_CONNECTION,
            &HttpServerCallbacks::connectionChanged, this, MHD_OPTION_URI_LOG_CALLBACK, &HttpServerCallbacks::begin,
            this, MHD_OPTION_NOTIFY_COMPLETED, &HttpServerCallbacks::end, this, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
            connectionMemory, MHD_OPTION_THREAD_STACK_SIZE, connectionStack, MHD_OPTION_CONNECTION_TIMEOUT,
            unsigned(settings_.idleTimeout.count()), MHD_OPTION_END);
        if (daemon_) {
            gate_ = HttpConnectionGate::listen(socketAddress, *shares_, *deadlines_,
                [this](int socket, const sockaddr_in& client, std::optional<quint64> requestBytes) {
                    {
                        // The count is stored before MHD_add_connection, because the daemon may
                        // start the connection and look for it at once on another thread.
                        std::lock_guard lock(handedOverMutex_);
                        handedOver_[socket] = requestBytes;
                    }
                    // The daemon takes what was found when the connection starts, maybe on another thread.
                    if (MHD_add_connection(daemon_, socket, reinterpret_cast<const sockaddr*>(&client), sizeof client)
                        == MHD_YES)
                        return true;
                    // A socket the daemon refused leaves no entry behind, and false reports the
                    // refusal.
                    forgetHandedOver(socket);
                    return false;
                });
        }
    }).join();
    // No gate means the daemon or the listen socket failed; stop clears what was made.
    if (!gate_) {
        stop();
        return false;
    }
    // The port comes from the gate's own socket, which gives the actual port when 0 was asked for.
    port_ = gate_->port();
    return true;
}

std::optional<quint64> HttpServer::takeHandedOver(int socket)
{
    std::lock_guard lock(handedOverMutex_);
    const auto found = handedOver_.find(socket);
    if (found == handedOver_.end())
        return std::nullopt;
    const std::optional<quint64> requestBytes = found->second;
    // The entry goes once it is taken, so a later socket with the same number does not pick up an
    // old count.
    handedOver_.erase(found);
    return requestBytes;
}

void HttpServer::forgetHandedOver(int socket)
{
    std::lock_guard lock(handedOverMutex_);
    handedOver_.erase(socket);
}

void HttpServer::stop()
{
    // The gate first, so that it hands the daemon nothing more; the daemon shuts every connection's
    // socket down, which also ends a wait for a next request, and its last connections then report
    // their end to the deadlines and the shares.
    gate_.reset();
    // daemon_ is null when never started or already stopped, so stop can run again from the
    // destructor.
    if (daemon_)
        MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    // The deadlines and the shares go after the daemon, because its last connections report to
    // them as they close.
    deadlines_.reset();
    shares_.reset();
    port_ = 0;
}
