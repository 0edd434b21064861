// Leak-checker settings for the render test program (they only matter in the sanitizer build).
// A second EGL context makes the GL driver load more of itself with dlopen; the checker then
// trips over that code's dynamic thread-local storage while it scans the threads and dies
// instead of reporting. So thread-local storage is not scanned here, and the loader's own
// bookkeeping for those libraries, which it keeps for the life of the process, is not a leak.
extern "C" {

__attribute__((used, visibility("default"))) const char* __lsan_default_options() {
  return "use_tls=0";
}

__attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:_dl_map_object_deps\n"
         "leak:add_to_global_resize\n"
         "leak:dl_open_worker\n";
}

}  // extern "C"
