#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

// The next request head as far as it has come into a connection's socket, looked at without
// taking any byte, so that libmicrohttpd reads only heads that scanRequestHead has passed.
struct PeekedHead {
    enum class State {
        Nothing, // no byte waits yet
        Incomplete, // sound so far, not whole
        Sound,
        Refused, // answered 400
        TooLarge, // answered 431: longer than maximumHeadSize
        Closed, // the client closed, or the socket failed
    };
    State state = State::Nothing;
    qsizetype seen = 0;
    // Of a sound head: its bytes and its body's; none when the body comes in chunks.
    std::optional<quint64> requestBytes;

    static constexpr qsizetype maximumHeadSize = 32 * 1024;
};

// `buffer` holds maximumHeadSize bytes.
[[nodiscard]] PeekedHead peekRequestHead(int socket, std::vector<char>& buffer);

// The gate's answer to a head it refuses (400 or 431), which closes the connection.
[[nodiscard]] QByteArray headRefusal(int status);

// The socket is reported readable only once more than `bytes` bytes wait in it.
void awaitMoreThan(int socket, qsizetype bytes);
