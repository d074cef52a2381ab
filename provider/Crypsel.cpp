// Cipher and check-sum provider: its tables are filled in by the units beside it.
