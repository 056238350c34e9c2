// Linked into every test program that runs ZeroMQ. libzmq (and the libstdc++
// it calls) is not built with ThreadSanitizer: its I/O threads take sockets,
// descriptors and endpoint texts over through its own lock-free mailboxes, which
// the sanitizer cannot see, so it would report races between libzmq's threads
// (a socket or an endpoint text made on the test's thread, then used by ZeroMQ's
// I/O thread). Races with a libzmq frame in either stack are therefore not
// reported; races in the project's own code still are.
// Visible, so that the sanitizer runtime finds it in the executable.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
  return "race:libzmq.so\n";
}
