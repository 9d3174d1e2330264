-- The journal table: one row per sale, return, purchase or collection line.
-- Shared by the tablet journal and its work copy, which must keep the same
-- layout. The receipt export reads columns 1, 4, 5 and 6 by position (product
-- code, price, quantity, amount). Text columns default to the empty text (an
-- uninvoiced line's Aciklama and an unticked line's Sec are '' and are queried
-- so), numbers to 0 (yeni 0 keeps rows made by the transfer program out of
-- the next upload); the date has no default.
-- Tablet1 to Tablet10 say which tablets a row still has to be delivered to;
-- they must default to 0, since a 1 addresses the row to that tablet. Further
-- journal columns go after them.
-- Number, flag and date columns refuse a value of another form (their CHECK),
-- so that no writer can store a text such as '12,5' or '13.12.2026' in them:
-- numbers are integers or reals, dates text "yyyy-MM-dd HH:mm:ss". Money
-- columns are declared REAL CURRENCY (REAL to SQLite); the data layer rounds
-- what it writes there half to even to four decimals.
CREATE TABLE "Datam" (
  "DigerId"  TEXT DEFAULT '',
  "StokKod"  TEXT DEFAULT '',
  "Tarih"    DATETIME CHECK ("Tarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "CariKod"  TEXT DEFAULT '',
  "Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat") IN ('integer', 'real', 'null')),
  "Miktar"   REAL DEFAULT 0 CHECK (typeof("Miktar") IN ('integer', 'real', 'null')),
  "Tutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("Tutar") IN ('integer', 'real', 'null')),
  "CariAd"   TEXT DEFAULT '',
  "StokAd"   TEXT DEFAULT '',
  "Birim"    TEXT DEFAULT '',
  "Tahsilat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Tahsilat") IN ('integer', 'real', 'null')),
  "Kar" REAL CURRENCY DEFAULT 0 CHECK (typeof("Kar") IN ('integer', 'real', 'null')),
  "Durum"    TEXT DEFAULT '',
  "Gurup"    TEXT DEFAULT '',
  "Plasiyer" TEXT DEFAULT '',
  "tGurup"   TEXT DEFAULT '',
  "SeriNo"   TEXT DEFAULT '',
  "yeni"     INTEGER DEFAULT 0 CHECK (typeof("yeni") IN ('integer', 'real', 'null')),
  "Sube"     TEXT DEFAULT '',
  "Sec"      TEXT DEFAULT '',
  "Aciklama" TEXT DEFAULT '',
  "Eksik"    REAL DEFAULT 0 CHECK (typeof("Eksik") IN ('integer', 'real', 'null')),
  "Tablet1"  INTEGER DEFAULT 0 CHECK (typeof("Tablet1") IN ('integer', 'real', 'null')),
  "Tablet2"  INTEGER DEFAULT 0 CHECK (typeof("Tablet2") IN ('integer', 'real', 'null')),
  "Tablet3"  INTEGER DEFAULT 0 CHECK (typeof("Tablet3") IN ('integer', 'real', 'null')),
  "Tablet4"  INTEGER DEFAULT 0 CHECK (typeof("Tablet4") IN ('integer', 'real', 'null')),
  "Tablet5"  INTEGER DEFAULT 0 CHECK (typeof("Tablet5") IN ('integer', 'real', 'null')),
  "Tablet6"  INTEGER DEFAULT 0 CHECK (typeof("Tablet6") IN ('integer', 'real', 'null')),
  "Tablet7"  INTEGER DEFAULT 0 CHECK (typeof("Tablet7") IN ('integer', 'real', 'null')),
  "Tablet8"  INTEGER DEFAULT 0 CHECK (typeof("Tablet8") IN ('integer', 'real', 'null')),
  "Tablet9"  INTEGER DEFAULT 0 CHECK (typeof("Tablet9") IN ('integer', 'real', 'null')),
  "Tablet10" INTEGER DEFAULT 0 CHECK (typeof("Tablet10") IN ('integer', 'real', 'null')),
  "Secc"     TEXT DEFAULT ''
);
-- Text keys are indexed in the collation JET that every text comparison and
-- Order By uses (jx_ indexes); dates and numbers in their own order.
-- A customer's lines and a product's lines by day; the day's totals of a kind
-- (Durum) are summed from that index alone, which holds the group they leave
-- out and both summed amounts; the journal list is sorted by date.
CREATE INDEX "jx_Datam_DigerId" ON "Datam" ("DigerId" COLLATE JET);
CREATE INDEX "jx_Datam_CariKod_Tarih" ON "Datam" ("CariKod" COLLATE JET, "Tarih");
CREATE INDEX "jx_Datam_StokKod_Tarih" ON "Datam" ("StokKod" COLLATE JET, "Tarih");
CREATE INDEX "jx_Datam_Durum_Tarih" ON "Datam"
  ("Durum" COLLATE JET, "Tarih", "Gurup" COLLATE JET, "Tutar", "Tahsilat");
CREATE INDEX "ix_Datam_Tarih" ON "Datam" ("Tarih");
CREATE INDEX "jx_Datam_SeriNo" ON "Datam" ("SeriNo" COLLATE JET);
-- Lines not yet uploaded.
CREATE INDEX "ix_Datam_yeni" ON "Datam" ("yeni");
