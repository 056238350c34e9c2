// Linked into every test program that runs ZeroMQ. libzmq (and the libstdc++
// it calls) is not built with ThreadSanitizer: its I/O threads take sockets,
// descriptors and endpoint texts over through its own lock-free mailboxes, which
// the sanitizer cannot see, so it would report races between libzmq's threads
// (a socket or an endpoint text made on the test's thread, then used by ZeroMQ's
// I/O thread). Races with a libzmq frame in either stack are therefore not
// reported; races in the project's own code still are. When the I/O thread
// reads an endpoint text through libstdc++ (libzmq compares its protocol and
// writes it into a string stream for every connection it makes), the sanitizer
// sees only libstdc++'s frame, not libzmq's below it: reads by those two
// functions are not reported either. (They come when the I/O thread was awake as
// the test's thread handed it the connect: it then takes the command without the
// wake-up through which the sanitizer sees the hand-over.)
// Visible, so that the sanitizer runtime finds it in the executable.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
  return "race:libzmq.so\n"
         "race:std::basic_streambuf*::xsputn\n"
         "race:std::__cxx11::basic_string*::compare\n";
}
