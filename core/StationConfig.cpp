// Station configuration document and frames: to be filled in.
