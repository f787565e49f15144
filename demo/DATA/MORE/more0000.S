<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Menu complémentaire, ouvert par la touche F5 -->
<arbdiag numfich=more0000>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=962302>
</phrase>
</par>
<aide nomfich=more0002>
</aide>
</debut>
<mlien poslig=2 poscol=1>
<mltitre>
<phrase code=962301>
</phrase>
</mltitre>
<mitem nomfich=more0001>
<par>
<phrase code=960011>
</phrase>
</par>
</mitem>
<mitemcell destl=3 destc=1>
<par>
<phrase code=962306>
</phrase>
</par>
</mitemcell>
<mitem nomfich=menu0000>
<par>
<phrase code=962303>
</phrase>
</par>
</mitem>
<mitem nomfich=more0003>
<par>
<phrase code=962307>
</phrase>
</par>
</mitem>
<mitem nomfich=more0004>
<par>
<phrase code=963805>
</phrase>
</par>
</mitem>
<mitem nomfich=more0005>
<par>
<phrase code=964201>
</phrase>
</par>
</mitem>
<mitem nomfich=more0012>
<par>
<phrase code=993213>
</phrase>
</par>
</mitem>
<mitem nomfich=more0024>
<par>
<phrase code=994400>
</phrase>
</par>
</mitem>
<mitem nomfich=menu0070>
<par>
<phrase code=994011>
</phrase>
</par>
</mitem>
<mitem nomfich=more0033>
<par>
<phrase code=996405>
</phrase>
</par>
</mitem>
<mitem nomfich=more0035>
<par>
<phrase code=997200>
</phrase>
</par>
</mitem>
<mitem nomfich=menu0093>
<par>
<phrase code=995605>
</phrase>
</par>
</mitem>
<mitem nomfich=menu0094>
<par>
<phrase code=995606>
</phrase>
</par>
</mitem>
<mitem nomfich=menu0095>
<par>
<phrase code=995608>
</phrase>
</par>
</mitem>
<mitem nomfich=menu0096>
<par>
<phrase code=995609>
</phrase>
</par>
</mitem>
<mitem nomfich=more0006>
<par>
<phrase code=995614>
</phrase>
</par>
</mitem>
<mitem nomfich=more0036>
<par>
<phrase code=963813>
</phrase>
</par>
</mitem>
</mlien>
<result poslig=3 poscol=1>
<par>
<phrase code=962306>
</phrase>
</par>
</result>
</cel>
