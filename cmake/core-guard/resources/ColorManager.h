// kavro_core sees this copy ahead of the real one, so a colour chosen in the
// core stops the build here: the core says what a text means (a Tone, a
// Severity) and the GUI picks its colour.
#error "kavro_core chooses no colours: say what a text means with a Tone or a Severity; colours belong in kavro_gui"
