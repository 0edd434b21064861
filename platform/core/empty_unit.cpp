// Keeps a layer library buildable while it has no sources of its own.
namespace gs {
int kEmptyUnit = 0;
}
