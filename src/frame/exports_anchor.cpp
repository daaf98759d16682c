// The shared library's own translation unit; the code comes from the core archive.
