"""The end-to-end scripts; the package and arm64 tests reuse simulation_run's run and checks."""
