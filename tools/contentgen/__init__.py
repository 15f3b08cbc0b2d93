"""The builders of the content files; tools/levelgen.py writes them."""
