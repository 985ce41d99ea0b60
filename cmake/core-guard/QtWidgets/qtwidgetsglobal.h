// Every Qt Widgets header includes this one first. kavro_core sees this copy
// ahead of Qt's own, so any widget include in the core stops the build here.
#error "kavro_core is UI-free: widget code belongs in kavro_gui (src/widgets, src/screens)"
