// Compiled by the Layers tests only, never linked into anything: with one
// layer's include folders and definitions it includes the header that
// GLOAMWICK_PROBE_HEADER names, and the test expects it found or refused.
#include GLOAMWICK_PROBE_HEADER
