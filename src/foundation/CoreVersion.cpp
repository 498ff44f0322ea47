// The game core's version, shown nowhere but handy in logs and tools.
namespace velquor {
const char* coreVersion() { return "1.0.2"; }
} // namespace velquor
