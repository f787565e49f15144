<?xml version="1.0" encoding="UTF-8"?>
<!-- A session trace as readable text, for the assistance centre: a title with the tool language and
     its ISO code, the heading (date, vehicle, VIN, mileage; the vehicle last chosen when the heading
     names none), then one line per record, indented by its level, with its code and its text
     (phrase markup expanded in the dictionary's language). Lines end with CR LF. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:rz="urn:rz2000:phrase" exclude-result-prefixes="rz">
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:param name="langue" select="'FR'"/>
  <xsl:param name="iso" select="'FR'"/>
  <xsl:variable name="nl" select="'&#13;&#10;'"/>

  <xsl:template name="entete">
    <xsl:param name="libelle"/>
    <xsl:param name="code"/>
    <xsl:param name="defaut" select="''"/>
    <xsl:variable name="valeur" select="string((h[@c = $code])[last()])"/>
    <xsl:value-of select="rz:phrase($libelle)"/>
    <xsl:text> : </xsl:text>
    <xsl:choose>
      <xsl:when test="$valeur != ''"><xsl:value-of select="rz:phrase($valeur)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$defaut"/></xsl:otherwise>
    </xsl:choose>
    <xsl:value-of select="$nl"/>
  </xsl:template>

  <xsl:template match="/trace">
    <xsl:value-of select="rz:phrase('@P82519-THESAU')"/>
    <xsl:text> (</xsl:text>
    <xsl:value-of select="$langue"/>
    <xsl:text>/</xsl:text>
    <xsl:value-of select="$iso"/>
    <xsl:text>)</xsl:text>
    <xsl:value-of select="$nl"/>
    <xsl:call-template name="entete">
      <xsl:with-param name="libelle" select="'@P110774-THESAU'"/>
      <xsl:with-param name="code" select="1"/>
    </xsl:call-template>
    <!-- A heading never told the vehicle: the vehicle last chosen in the trace (field 6 of its
         vehicle-choice element, 3), as the print names it. -->
    <xsl:call-template name="entete">
      <xsl:with-param name="libelle" select="'@P13752-THESAU'"/>
      <xsl:with-param name="code" select="10"/>
      <xsl:with-param name="defaut"
                      select="string((r[@l = '3' and @c = '6' and string(.) != '']
                                       [preceding-sibling::r[@l = '2' and string(.) = 'DEBUT'][1][@c = '3']])[last()])"/>
    </xsl:call-template>
    <xsl:call-template name="entete">
      <xsl:with-param name="libelle" select="'@P82524-THESAU'"/>
      <xsl:with-param name="code" select="11"/>
    </xsl:call-template>
    <xsl:call-template name="entete">
      <xsl:with-param name="libelle" select="'@P54122-THESAU'"/>
      <xsl:with-param name="code" select="12"/>
    </xsl:call-template>
    <xsl:value-of select="$nl"/>
    <xsl:for-each select="r">
      <xsl:if test="@l &gt; 1">
        <xsl:value-of select="substring('                    ', 1, 2 * (@l - 1))"/>
      </xsl:if>
      <xsl:value-of select="@c"/>
      <xsl:text> </xsl:text>
      <xsl:choose>
        <xsl:when test="@x = '1'"><xsl:value-of select="."/></xsl:when>
        <xsl:otherwise><xsl:value-of select="rz:phrase(string(.))"/></xsl:otherwise>
      </xsl:choose>
      <xsl:value-of select="$nl"/>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
