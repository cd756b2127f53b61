"""Shared by the table generators: appends missing terms to terms.tsv in one write.

terms.tsv is shared: rows already there are never changed or reordered; only terms that
are missing are added, at the end.
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
TERMS = ROOT / "assets" / "Localization" / "terms.tsv"


def missing_rows(old, terms):
    """The text to append: the (term, English, Korean) rows whose term is not there yet."""
    present = {line.split("\t", 1)[0] for line in old.splitlines()}
    text = ""
    for term, english, korean in terms:
        if term in present:
            continue
        present.add(term)
        text += f"{term}\t{english}\t{korean}\n"
    if text and old and not old.endswith("\n"):
        text = "\n" + text
    return text


def write_table(path, text, check):
    """Writes the table unless it is already so; True when it would change."""
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return False
    if not check:
        path.write_text(text, encoding="utf-8")
    return True


def append_terms(terms, check):
    """Appends the missing terms; True when some were missing."""
    old = TERMS.read_text(encoding="utf-8") if TERMS.exists() else "Key\tEnglish\tKorean\n"
    extra = missing_rows(old, terms)
    if extra and not check:
        with TERMS.open("a", encoding="utf-8") as out:
            out.write(extra)
    return bool(extra)
