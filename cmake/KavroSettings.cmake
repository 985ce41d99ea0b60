# Compile settings every target of the project shares.
add_library(kavro_settings INTERFACE)
target_compile_options(kavro_settings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
qcoro_enable_coroutines()
