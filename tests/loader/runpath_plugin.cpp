// The plug-in of runpath_host.cpp, in the folder "sub" beside it.
extern "C" __attribute__((visibility("default"))) int rz_runpath_plugin_answer() { return 42; }
