// Anchor source: the library is the framework modules it links.
