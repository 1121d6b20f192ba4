#pragma once
// Hands accepted connections straight to connection workers that have just finished one and wait a short
// while for the next. A busy server thus keeps a small set of workers busy instead of starting a thread
// per connection; an idle one lets them end. Each server has its own line (its key), so a worker only
// serves connections of the server whose settings it holds (a server's settings stay as they are while it
// runs, so the worker's copy serves them all).

#include <cstdint>
#include <functional>

namespace zf {

// How long a connection worker waits for the next connection of its server before it ends.
constexpr int kHTTPWorkerLingerMs = 2000;

// Gives the connection to a waiting worker of that server; false, with nothing taken, when no worker is
// free to take it.
bool OfferHTTPConnection(int64_t server, int handle);
// Waits up to lingerMs for a connection of that server; false at the time-out or as soon as stop() says so.
bool TakeHTTPConnection(int64_t server, int lingerMs, const std::function<bool()>& stop, int& handle);
// Closes the connections handed over to that server and not yet taken (the server stops).
void DropHTTPConnections(int64_t server);

} // namespace zf
