// libmicrohttpd is loaded when the transfer server first starts, not when the app starts: with
// GnuTLS and the libraries under it, it is nine libraries that a start serving nothing would map
// and relocate. The app links the definitions below in place of the library; each looks up the
// library's own function on its first call and hands its arguments on. A function newly called
// anywhere in the app gets a line here (the link fails without it), and the compiler checks every
// line against the library's own declaration.

#include "platform/core/LoadedLibrary.h"

#include <microhttpd.h>

#include <cstdarg>

namespace {
void* function(const char* name)
{
    // The interface version the app is built against.
    static void* const library = LoadedLibrary::open("libmicrohttpd.so.12");
    return LoadedLibrary::function(library, name);
}
} // namespace

// One of the library's functions: its result, name, parameters and the arguments passed on.
#define TUNEVALE_MHD(result, name, parameters, arguments)                                                              \
    TUNEVALE_FORWARDED(function(#name), result, name, parameters, arguments)

TUNEVALE_MHD(MHD_Result, MHD_add_connection,
    (MHD_Daemon * daemon, MHD_socket socket, const sockaddr* address, socklen_t addressLength),
    (daemon, socket, address, addressLength))
TUNEVALE_MHD(MHD_Result, MHD_add_response_header, (MHD_Response * response, const char* header, const char* content),
    (response, header, content))
TUNEVALE_MHD(MHD_Response*, MHD_create_response_from_buffer, (size_t size, void* buffer, MHD_ResponseMemoryMode mode),
    (size, buffer, mode))
TUNEVALE_MHD(MHD_Response*, MHD_create_response_from_callback,
    (uint64_t size, size_t blockSize, MHD_ContentReaderCallback reader, void* readerContext,
        MHD_ContentReaderFreeCallback freeReader),
    (size, blockSize, reader, readerContext, freeReader))
TUNEVALE_MHD(MHD_Response*, MHD_create_response_from_fd64, (uint64_t size, int file), (size, file))
TUNEVALE_MHD(void, MHD_destroy_response, (MHD_Response * response), (response))
TUNEVALE_MHD(int, MHD_get_connection_values,
    (MHD_Connection * connection, MHD_ValueKind kind, MHD_KeyValueIterator iterator, void* iteratorContext),
    (connection, kind, iterator, iteratorContext))
TUNEVALE_MHD(MHD_Result, MHD_queue_response, (MHD_Connection * connection, unsigned int status, MHD_Response* response),
    (connection, status, response))
TUNEVALE_MHD(void, MHD_stop_daemon, (MHD_Daemon * daemon), (daemon))

// The query takes no arguments after the kind for any kind the app asks (connection file
// descriptor, socket context, client address), so only the kind is handed on.
TUNEVALE_MHD(const MHD_ConnectionInfo*, MHD_get_connection_info,
    (MHD_Connection * connection, MHD_ConnectionInfoType kind, ...), (connection, kind))

// The options are handed on as they came, through the library's own va_list entry.
extern "C" MHD_Daemon* MHD_start_daemon(unsigned int flags, uint16_t port, MHD_AcceptPolicyCallback accept,
    void* acceptContext, MHD_AccessHandlerCallback handler, void* handlerContext, ...)
{
    static const auto forwarded = reinterpret_cast<decltype(&MHD_start_daemon_va)>(function("MHD_start_daemon_va"));
    va_list options;
    va_start(options, handlerContext);
    MHD_Daemon* daemon = forwarded(flags, port, accept, acceptContext, handler, handlerContext, options);
    va_end(options);
    return daemon;
}
