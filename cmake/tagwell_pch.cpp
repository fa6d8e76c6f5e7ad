// The translation unit that builds the shared precompiled header (cmake/tagwell_pch.h).
