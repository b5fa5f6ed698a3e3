// The version string the program reports.
namespace bs {
const char* gameVersion() { return "0.1.0"; }
}  // namespace bs
