# The sanitizers' settings for a run of sanitized programs, sourced by
# ./dev test (ZVP_SANITIZE=1), the reliability campaign and the fuzzers.
# Leaks inside system libraries that the program cannot free are listed in
# leaks.supp beside this file; anything else fails the run that met it.
zvp_sanitizer_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$zvp_sanitizer_root/tests/sanitizer/leaks.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# SDL connects to the session bus whenever one of its subsystems starts. With
# a display but no session bus (a virtual display, as the tests run on),
# libdbus would autolaunch one through the display and keep the read buffer
# of that launch, which nothing frees. The tests that need a session bus
# start one of their own; the rest find none to connect to and nothing to
# launch. (A desktop session always names its bus.)
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/zvp-no-session-bus}

# SDL_mixer, which the program loads while a sound plays and unloads after
# it, pulls in libgomp (through FluidSynth), whose initializer keeps 8 bytes
# that nothing frees. Once libgomp is unloaded the leak report can no longer
# name it, so no suppression can match: preloaded, it stays for the whole
# run and that memory stays its own. The preload comes before the
# sanitizer's runtime in the load order, which is harmless here (malloc
# still resolves to the runtime's), hence verify_asan_link_order=0.
zvp_gomp=$(gcc -print-file-name=libgomp.so.1)
if [ -f "$zvp_gomp" ]; then
  export LD_PRELOAD=$zvp_gomp
  export ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0
fi
unset zvp_sanitizer_root zvp_gomp
