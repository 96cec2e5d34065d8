// Keeps the game library non-empty while its folders fill in.
namespace zarvel {
const char* versionText() { return "0.1"; }
}
