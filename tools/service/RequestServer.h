#pragma once

#include <httplib.h>

namespace service {

/// The library's server, which reads each connection's request through a stream of the service's own: the same
/// time-outs as the library's, and the head of the request passed on a line at a time, where a `Range` that the
/// library cannot read (several ranges, a negative start, an end before the start, no bytes) is left out. The library
/// refused such a request with 416 before any route saw it, whatever its route and its body; the routes answer every
/// range but the rest of a file from a byte with the whole (`packageReply`), and so such a request is answered as any
/// other, a GET as a POST.
class RequestServer : public httplib::Server {
private:
    bool process_and_close_socket(socket_t socket) override;
};

}  // namespace service
