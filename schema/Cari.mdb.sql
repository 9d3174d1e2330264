-- Customer file: account cards, account movements, due-date entries,
-- per-customer special prices and the customer groups.
-- Text columns default to the empty text and numbers to 0, so rows added with
-- a few fields set (a walk-in customer, a downloaded movement) read as blank,
-- not as missing. Dates have no default: an unset date stays Null.

-- Account cards. Some writers address columns by position (code 0, title 1,
-- new-card flag 27, group 44), so the order below is fixed; the spare columns
-- hold those positions and are free for the central side's own use.
CREATE TABLE "CariKartlar" (
  "CariKod"   TEXT DEFAULT '',
  "Unvan"     TEXT DEFAULT '',
  "Adres1"    TEXT DEFAULT '',
  "Adres2"    TEXT DEFAULT '',
  "Email"     TEXT DEFAULT '',
  "VergiDa"   TEXT DEFAULT '',
  "VergiNo"   TEXT DEFAULT '',
  "Telefon"   TEXT DEFAULT '',
  "Gsm"       TEXT DEFAULT '',
  "KartNo"    TEXT DEFAULT '',
  "Hes"       TEXT DEFAULT '',
  -- A card with equal totals is on the debit side, so a card made with its
  -- balances at their defaults is already consistent.
  "Hesap"     TEXT DEFAULT 'Borç',
  "Borc"      REAL DEFAULT 0,
  "Alacak"    REAL DEFAULT 0,
  "Bakiye"    REAL DEFAULT 0,
  "dBorc"     REAL DEFAULT 0,
  "dAlacak"   REAL DEFAULT 0,
  "dBakiye"   REAL DEFAULT 0,
  "eBorc"     REAL DEFAULT 0,
  "eAlacak"   REAL DEFAULT 0,
  "eBakiye"   REAL DEFAULT 0,
  "HesKullan" BOOLEAN DEFAULT 0,
  "Yedek1"    TEXT DEFAULT '',
  "Yedek2"    TEXT DEFAULT '',
  "Yedek3"    TEXT DEFAULT '',
  "Yedek4"    TEXT DEFAULT '',
  "Yedek5"    TEXT DEFAULT '',
  "yeni"      INTEGER DEFAULT 0,
  "Yedek6"    TEXT DEFAULT '',
  "Yedek7"    TEXT DEFAULT '',
  "Yedek8"    TEXT DEFAULT '',
  "Yedek9"    TEXT DEFAULT '',
  "Yedek10"   TEXT DEFAULT '',
  "Yedek11"   TEXT DEFAULT '',
  "Yedek12"   TEXT DEFAULT '',
  "Yedek13"   TEXT DEFAULT '',
  "Yedek14"   TEXT DEFAULT '',
  "Yedek15"   TEXT DEFAULT '',
  "Yedek16"   TEXT DEFAULT '',
  "Yedek17"   TEXT DEFAULT '',
  "Yedek18"   TEXT DEFAULT '',
  "Yedek19"   TEXT DEFAULT '',
  "Yedek20"   TEXT DEFAULT '',
  "Yedek21"   TEXT DEFAULT '',
  "Gurup"     TEXT DEFAULT ''
);
CREATE INDEX "ix_CariKartlar_CariKod" ON "CariKartlar" ("CariKod");
CREATE INDEX "ix_CariKartlar_Unvan" ON "CariKartlar" ("Unvan");
CREATE INDEX "ix_CariKartlar_KartNo" ON "CariKartlar" ("KartNo");

-- The payment pseudo-accounts that collections and invoices post against.
-- Nothing in the programs creates them, so a tablet seeded from this file
-- must already hold them. They are not new cards (yeni 0): the central side
-- keeps its own.
INSERT INTO "CariKartlar" ("CariKod", "Unvan") VALUES
  ('=100', 'Kasa'),
  ('=110', 'Hesaplanan KDV'),
  ('=150', 'Kredi Kartı'),
  ('=500', 'Senet'),
  ('=600', 'Çek');

-- Account movements. The account code is read by position 0. Bakiye, Server
-- and SeriNoDiger are filled on the central copy only (balance after the
-- movement, entered-centrally mark, the tablet line it belongs to); the tablet
-- carries them so that both sides share one layout.
CREATE TABLE "CariHareket" (
  "CariHarKod"  TEXT DEFAULT '',
  "Tarih"       DATETIME,
  "Aciklama"    TEXT DEFAULT '',
  "Bilgi1"      TEXT DEFAULT '',
  "Bilgi2"      TEXT DEFAULT '',
  "Birim"       TEXT DEFAULT '',
  "Borc"        REAL DEFAULT 0,
  "Alacak"      REAL DEFAULT 0,
  "Carisi"      TEXT DEFAULT '',
  "Unvan"       TEXT DEFAULT '',
  "DigerId"     TEXT DEFAULT '',
  "Nerde"       TEXT DEFAULT '',
  "Miktar"      REAL DEFAULT 0,
  "Fiyat"       REAL DEFAULT 0,
  "Gurup"       TEXT DEFAULT '',
  "yeni"        INTEGER DEFAULT 0,
  "Bakiye"      REAL DEFAULT 0,
  "Server"      INTEGER DEFAULT 0,
  "SeriNoDiger" TEXT DEFAULT ''
);
CREATE INDEX "ix_CariHareket_CariHarKod" ON "CariHareket" ("CariHarKod");
CREATE INDEX "ix_CariHareket_DigerId" ON "CariHareket" ("DigerId");
CREATE INDEX "ix_CariHareket_SeriNoDiger" ON "CariHareket" ("SeriNoDiger");

-- Amount still open from each sale day of a customer; read by position
-- (code 0, day 1, amount 2).
CREATE TABLE "VadeGün" (
  "CariKod"    TEXT DEFAULT '',
  "VadeTarih"  DATETIME,
  "VadeTutari" REAL DEFAULT 0
);
CREATE INDEX "ix_VadeGün_CariKod" ON "VadeGün" ("CariKod");

-- Last price given to a customer at each price level; 0 = none remembered.
CREATE TABLE "Cari" (
  "StokKod" TEXT DEFAULT '',
  "CariKod" TEXT DEFAULT '',
  "0Fiyat"  REAL DEFAULT 0,
  "1Fiyat"  REAL DEFAULT 0,
  "2Fiyat"  REAL DEFAULT 0
);
CREATE INDEX "ix_Cari_CariKod_StokKod" ON "Cari" ("CariKod", "StokKod");

-- Customer groups. Groups are added with their name alone, and such a group
-- must be offered in the group combos, hence Grp defaults to True.
CREATE TABLE "Gurup" (
  "Gurup" TEXT DEFAULT '',
  "Grp"   BOOLEAN DEFAULT -1
);
CREATE INDEX "ix_Gurup_Gurup" ON "Gurup" ("Gurup");
